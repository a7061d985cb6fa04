// formats/xlsx/write/sheet_head_xml.cpp — the worksheet head elements.
#include "formats/xlsx/write/sheet_head_xml.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "formats/shared/xml/xml_text.h"
#include "formats/xlsx/write/range_list_text.h"
#include "formats/xlsx/write/style_elements.h"

namespace calvix::xlsx {

namespace {

// Appends the worksheet elements that come before the cell data: sheet properties, used range,
// view, default sizes and columns. Each writer adds its text to the end of `out` and keeps no
// state, so the caller sets the order, and the worksheet schema expects sheetPr, dimension,
// sheetViews, sheetFormatPr, cols. Sizes are held in pixels and pass through pixels_to_file_width
// or pixels_to_points on the way out. Many attributes are left out when the sheet has the default
// value.
void push_number(std::string& out, double x) {
    out += format_xml_number(x);
}

// The tolerance of 0.01 pixel keeps float noise from making a default size look like a custom one.
bool near(float a, float b) noexcept {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= 0.01;
}

// Gives 0 for an empty map or one without outlines, which the callers take as a reason to omit the
// attribute.
std::uint8_t max_outline(const model::LineMap& lines) {
    std::uint8_t level = 0;
    for (const auto& entry : lines) level = std::max(level, entry.second.outline);
    return level;
}

}  // namespace

// Converts pixels to a column width in 1/256 steps, on a basis of 7 pixels a character and 5 of
// padding. For 64 pixels, chars is 8.43 and the width 2340/256 = 9.140625.
double pixels_to_file_width(float pixels) {
    const float p = std::min(std::round(std::max(pixels, 0.0f)), 1790.0f);
    const double pd = static_cast<double>(p);
    const double chars =
        p > 12.0f ? std::trunc(((pd - 5.0) / 7.0) * 100.0 + 0.5) / 100.0 : pd / 12.0;
    double width = std::trunc(((chars * 7.0 + 5.0) / 7.0) * 256.0) / 256.0;
    // Turns the width back into pixels as a check; 9.140625 gives 64 again, so it stands.
    float back = 0.0f;
    if (width > 0.0 && std::isfinite(width))
        back =
            static_cast<float>(std::trunc(((std::min(width, 255.0) * 256.0 + 18.0) / 256.0) * 7.0));
    // Used when the check misses. For 6 pixels the first width reads back as 8, so this gives
    // ceil(219.43 - 18) / 256 = 202/256, which reads back as 6. The floor at 0 makes a column of 0
    // pixels come out as width 0.
    if (back != p) width = std::max(std::ceil(pd * 256.0 / 7.0 - 18.0), 0.0) / 256.0;
    return width;
}

// A pixel is 0.75 point, so 20 pixels become 15 points. Negative sizes count as 0, and the result
// is rounded to hundredths.
double pixels_to_points(float pixels) {
    const double points = static_cast<double>(std::max(pixels, 0.0f)) * 0.75;
    return std::round(points * 100.0) / 100.0;
}

void write_sheet_pr(std::string& out, const model::Sheet& sheet) {
    const bool fit = sheet.print->fit_to.has_value();
    // With every property at its default the element is omitted altogether.
    if (sheet.summary_below && sheet.summary_right && !sheet.tab_color && !fit) return;
    out += "<sheetPr>";
    // The schema fixes the order of the children: tabColor, outlinePr, pageSetUpPr.
    if (sheet.tab_color) out += "<tabColor " + color_attrs_xml(*sheet.tab_color) + "/>";
    if (!sheet.summary_below || !sheet.summary_right) {
        out += "<outlinePr";
        if (!sheet.summary_below) out += " summaryBelow=\"0\"";
        if (!sheet.summary_right) out += " summaryRight=\"0\"";
        out += "/>";
    }
    if (fit) out += "<pageSetUpPr fitToPage=\"1\"/>";
    out += "</sheetPr>";
}

void write_dimension(std::string& out, const std::optional<RangeRef>& used) {
    out += "<dimension ref=\"";
    if (used)
        append_cell_range_text(out, *used);
    else
        out += "A1";
    // The branch above falls back to A1 for a sheet with no used range, so ref is never empty.
    out += "\"/>";
}

void write_sheet_views(std::string& out, const model::Sheet& sheet, bool tab_selected) {
    out += "<sheetViews><sheetView";
    if (tab_selected) out += " tabSelected=\"1\"";
    if (!sheet.show_gridlines) out += " showGridLines=\"0\"";
    if (!sheet.show_headings) out += " showRowColHeaders=\"0\"";
    if (sheet.show_formulas) out += " showFormulas=\"1\"";
    if (!sheet.show_zeros) out += " showZeros=\"0\"";
    if (!sheet.show_outline_symbols) out += " showOutlineSymbols=\"0\"";
    if (sheet.right_to_left) out += " rightToLeft=\"1\"";
    if (sheet.view == model::SheetView::PageLayout) out += " view=\"pageLayout\"";
    if (sheet.view == model::SheetView::PageBreakPreview) out += " view=\"pageBreakPreview\"";
    // A zoom outside 10 to 400 is left out, as is the default of 100.
    if (sheet.zoom != 100 && sheet.zoom >= 10 && sheet.zoom <= 400) {
        out += " zoomScale=\"";
        push_decimal(out, sheet.zoom);
        out += "\" zoomScaleNormal=\"";
        push_decimal(out, sheet.zoom);
        out += '"';
    }
    const CellRef top_left = sheet.view_top_left;
    // With frozen panes the scroll position goes on the pane element below instead.
    if (!sheet.freeze && (top_left.row != 0 || top_left.col != 0)) {
        out += " topLeftCell=\"";
        push_cell_ref(out, top_left.row, top_left.col);
        out += '"';
    }
    out += " workbookViewId=\"0\">";
    const std::string active = sheet.view_active.to_a1();
    if (sheet.freeze && (sheet.freeze->first != 0 || sheet.freeze->second != 0)) {
        // The pair holds the number of frozen rows first, then of frozen columns.
        const auto [rows, cols] = *sheet.freeze;
        out += "<pane";
        if (cols != 0) {
            out += " xSplit=\"";
            push_decimal(out, cols);
            out += '"';
        }
        if (rows != 0) {
            out += " ySplit=\"";
            push_decimal(out, rows);
            out += '"';
        }
        // The scrolling pane cannot start inside the frozen rows or columns. With 2 frozen rows
        // and the view at row index 0, it starts at row index 2; the upper bound keeps it on the
        // sheet.
        const std::uint32_t pane_row = std::min(std::max(top_left.row, rows), kLastRow);
        const std::uint32_t pane_col = std::min(std::max(top_left.col, cols), kLastCol);
        // Names the pane that scrolls: rows alone give bottomLeft, columns alone topRight, both
        // bottomRight. The selection below must name the same pane.
        const char* pane = rows == 0 ? "topRight" : cols == 0 ? "bottomLeft" : "bottomRight";
        out += " topLeftCell=\"";
        push_cell_ref(out, pane_row, pane_col);
        out += "\" activePane=\"";
        out += pane;
        out += "\" state=\"frozen\"/><selection pane=\"";
        out += pane;
        out += "\" activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    } else {
        out += "<selection activeCell=\"" + active + "\" sqref=\"" + active + "\"/>";
    }
    out += "</sheetView></sheetViews>";
}

void write_sheet_format_pr(std::string& out, const model::Sheet& sheet) {
    out += "<sheetFormatPr";
    if (!near(sheet.default_col_width, 64.0f)) {
        out += " defaultColWidth=\"";
        push_number(out, pixels_to_file_width(sheet.default_col_width));
        out += '"';
    }
    out += " defaultRowHeight=\"";
    push_number(out, pixels_to_points(sheet.default_row_height));
    out += '"';
    // Marks the height as set by hand when it differs from 20 pixels; the height itself is written
    // either way.
    if (!near(sheet.default_row_height, 20.0f)) out += " customHeight=\"1\"";
    if (const std::uint8_t level = max_outline(*sheet.rows)) {
        out += " outlineLevelRow=\"";
        push_decimal(out, level);
        out += '"';
    }
    if (const std::uint8_t level = max_outline(*sheet.cols)) {
        out += " outlineLevelCol=\"";
        push_decimal(out, level);
        out += '"';
    }
    out += "/>";
}

void push_outline_attrs(std::string& out, const model::LineInfo& line) {
    if (line.outline != 0) {
        out += " outlineLevel=\"";
        // The file format allows at most 7 outline levels, so deeper ones are written as 7.
        push_decimal(out, std::min<std::uint8_t>(line.outline, 7));
        out += '"';
    }
    if (line.collapsed) out += " collapsed=\"1\"";
}

void write_col_element(std::string& out, std::uint32_t first, std::uint32_t last,
                       const model::LineInfo& line, float default_width,
                       std::uint32_t style_count) {
    out += "<col min=\"";
    // Columns count from 0 in the model and from 1 in the file; widening to 64 bits first keeps
    // the addition from wrapping.
    push_decimal(out, std::uint64_t{first} + 1);
    out += "\" max=\"";
    push_decimal(out, std::uint64_t{last} + 1);
    out += "\" width=\"";
    push_number(out, pixels_to_file_width(line.size.value_or(default_width)));
    out += '"';
    if (line.style) {
        out += " style=\"";
        push_decimal(out, written_style(*line.style, style_count));
        out += '"';
    }
    if (line.hidden) out += " hidden=\"1\"";
    // A column without a size of its own still gets the default width above, but is not marked as
    // custom.
    if (line.size) out += " customWidth=\"1\"";
    push_outline_attrs(out, line);
    out += "/>";
}

// Merges neighbouring columns with equal settings into one element. If columns 2, 3, 4 and 6 are
// alike, the output is min 3 max 5, then min 7 max 7, since the gap at 5 ends the run.
void write_cols(std::string& out, const model::Sheet& sheet, std::uint32_t style_count) {
    const model::LineMap& cols = *sheet.cols;
    // Entries at or past the column limit are ignored.
    const auto end = cols.lower_bound(kMaxCols);
    // An empty cols element is invalid, so nothing is written; the return also guarantees a first
    // entry for run_start.
    if (cols.begin() == end) return;
    out += "<cols>";
    auto run_start = cols.begin();
    std::uint32_t run_last = run_start->first;
    for (auto it = std::next(run_start); it != end; ++it) {
        if (it->first == run_last + 1 && it->second == run_start->second) {
            run_last = it->first;
            continue;
        }
        write_col_element(out, run_start->first, run_last, run_start->second,
                          sheet.default_col_width, style_count);
        run_start = it;
        run_last = it->first;
    }
    // The loop writes a run when the next one begins, so the last run is still pending here.
    write_col_element(out, run_start->first, run_last, run_start->second, sheet.default_col_width,
                      style_count);
    out += "</cols>";
}

}  // namespace calvix::xlsx
