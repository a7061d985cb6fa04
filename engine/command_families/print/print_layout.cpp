// engine/command_families/print/print_layout.cpp — page composition: the print range,
// paper, margins, scale and fitting of each sheet, its split into pages and
// the page order of a job.
//
// Pages are found through the position tables of the two axes: the last
// line a page holds is a position lookup, not a walk over every line, so a
// composition costs its pages times a logarithm, whatever the range's size.
#include "engine/command_families/print/print_layout.h"

#include <algorithm>
#include <cmath>

#include "core/limits.h"
#include "engine/command_families/print/paper_size.h"
#include "engine/limits.h"
#include "model/geometry.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// A fitted range this many rows tall or more counts as endlessly tall.
constexpr std::uint32_t kEndlessRows = 200'000;

// A print area or range override of whole columns or whole rows, clipped
// to the used range.
RangeRef clip_whole_lines(const model::Sheet& sheet, RangeRef area) {
    // Whole columns are recognised by spanning row 0 to kLastRow, whole rows by spanning column 0
    // to kLastCol. An area that does neither is returned as given, even where it reaches past the
    // used range.
    const bool whole_cols = area.start.row == 0 && area.end.row == kLastRow;
    const bool whole_rows = area.start.col == 0 && area.end.col == kLastCol;
    if (!whole_cols && !whole_rows) return area;
    const auto used = sheet.used_range();
    // Only the end is pulled in, on both axes: columns B:D over a used range A1:C40 become B1:C40.
    // The test ensures the used range reaches the area's start; otherwise the minimum could put
    // the end before the start, so the area collapses to its first cell instead.
    if (used && used->end.row >= area.start.row && used->end.col >= area.start.col) {
        area.end.row = std::min(area.end.row, used->end.row);
        area.end.col = std::min(area.end.col, used->end.col);
    } else {
        area.end = area.start;
    }
    return area;
}

// The line holding the far edge of an object that starts at `start` pixels
// and spans `size` (negative sizes count 0).
std::uint32_t far_line(double start, double size, double default_size, const model::LineMap& lines,
                       std::uint32_t count) {
    return model::index_at_offset(start + std::max(size, 0.0), default_size, lines, count);
}

// Grows `range` to take in the cells under each object, from its anchor cell to the lines holding
// its far edges. sheet_print_range passes the same range through three calls, so the result
// accumulates over charts, images and shapes.
template <class Objects>
void widen_over_objects(const model::Sheet& sheet, const Objects& objects,
                        std::optional<RangeRef>& range) {
    for (const auto& object : objects) {
        const auto& a = object.anchor;
        const double top = sheet.row_top(a.cell.row) + a.dy;
        const double left = sheet.col_left(a.cell.col) + a.dx;
        const std::uint32_t last_row =
            far_line(top, a.height, sheet.default_row_height, *sheet.rows, kLastRow + 1);
        const std::uint32_t last_col =
            far_line(left, a.width, sheet.default_col_width, *sheet.cols, kLastCol + 1);
        // The maximum keeps the end at or after the anchor cell, even if a negative offset puts
        // the far edge before it.
        const RangeRef covered{a.cell,
                               {std::max(last_row, a.cell.row), std::max(last_col, a.cell.col)}};
        // With no used range, the first object supplies the starting range, so a sheet holding
        // only a chart still prints.
        if (!range) {
            range = covered;
            continue;
        }
        range->start.row = std::min(range->start.row, covered.start.row);
        range->start.col = std::min(range->start.col, covered.start.col);
        range->end.row = std::max(range->end.row, covered.end.row);
        range->end.col = std::max(range->end.col, covered.end.col);
    }
}

// Converts inches to points within 0 to 1440. The finite test comes first because std::clamp would
// let a NaN through; such a margin becomes half an inch, 36 points.
float margin_points(float inches) {
    if (!std::isfinite(inches)) inches = 0.5f;
    return std::clamp(inches, 0.0f, 20.0f) * 72.0f;
}

// Shrinks two opposite margins so that at least an inch of paper remains.
void keep_an_inch(float page, float& a, float& b) {
    if (page - a - b >= 72.0f) return;
    // Both margins shrink in proportion. On a 612-point page with margins of 360 each, the factor
    // is 540 / 720 = 0.75, giving 270 each and leaving 72. Paper under an inch gets zero margins,
    // and the floor of 1 avoids dividing by zero.
    const float factor = std::max(page - 72.0f, 0.0f) / std::max(a + b, 1.0f);
    a *= factor;
    b *= factor;
}

// Puts a stored title pair in order and limits it to kMaxTitleLines lines and to the sheet's last
// line. A band starting past the sheet counts as no titles. The cap is added in 64 bits so that a
// large first line cannot wrap around.
std::optional<LineSpan> title_band(
    const std::optional<std::pair<std::uint32_t, std::uint32_t>>& stored, std::uint32_t last_line) {
    if (!stored) return std::nullopt;
    const std::uint32_t first = std::min(stored->first, stored->second);
    const std::uint32_t last = std::max(stored->first, stored->second);
    if (first > last_line) return std::nullopt;
    const std::uint64_t capped = std::uint64_t{first} + (kMaxTitleLines - 1);
    return LineSpan{first, static_cast<std::uint32_t>(
                               std::min<std::uint64_t>({last, capped, std::uint64_t{last_line}}))};
}

int decimal_digits(std::uint64_t n) {
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Titles repeat only on pages that start after the band's first line, and only with the lines
// above the page, so no line prints twice on one page. For titles 0 to 2, a page starting at 0
// gets none, one starting at 2 gets 0 to 1, and one starting at 10 gets all three. The first test
// also rules out `first` being 0, so `first - 1` cannot wrap.
std::optional<LineSpan> repeated_band(bool present, LineSpan titles, std::uint32_t first) {
    if (!present || titles.first >= first) return std::nullopt;
    return LineSpan{titles.first, std::min(titles.second, first - 1)};
}

// One axis of a page split: the lines first..last, their positions, the
// body length a page has before its headings and titles, and the breaks.
struct AxisSplit {
    // Borrowed from the caller's SheetAxes, which must outlive the split.
    const model::AxisOffsets* offsets;
    std::uint32_t first;
    std::uint32_t last;
    double available;  // sheet pixels
    double heading;
    bool titles;
    LineSpan title_span;
    std::vector<std::uint32_t> breaks;  // sorted
};

// Both ends are inclusive, so the length runs to the start of the line after `last`.
double span_length(const model::AxisOffsets& o, std::uint32_t first, std::uint32_t last) {
    return o.offset_of(last + 1) - o.offset_of(first);
}

// Walks the axis from first to last, emitting adjoining inclusive spans. Each page ends at or
// after its own start, so the walk advances even when a single line is taller than the body. At
// least one page is emitted before `limit` is tested.
std::vector<LineSpan> split_axis(const AxisSplit& axis, std::size_t limit) {
    std::vector<LineSpan> pages;
    const model::AxisOffsets& o = *axis.offsets;
    std::uint32_t start = axis.first;
    while (true) {
        double body = axis.available - axis.heading;
        // The band is worked out anew for each page, since the first page may carry no titles
        // while later ones lose body length to them.
        if (const auto band = repeated_band(axis.titles, axis.title_span, start))
            body -= span_length(o, band->first, band->second);
        // Headings and titles may use up the whole page; a body of one pixel still lets the split
        // go on, one line per page if need be.
        body = std::max(body, 1.0);
        // The last line whose end lies within the body (0.01 pixel allowed),
        // never before the page's own first line.
        const double reach = o.offset_of(start) + body + 0.01;
        // The line at `reach` is the first that does not fit, unless the
        // reach lies past the sheet's last line.
        const std::uint32_t at = o.index_at(reach);
        std::uint32_t end = at > start ? at - 1 : start;
        if (at >= start && o.offset_of(at + 1) <= reach) end = at;
        end = std::min(end, axis.last);
        // A manual break after the page's first line ends the page above it.
        const auto brk = std::upper_bound(axis.breaks.begin(), axis.breaks.end(), start);
        // A break is stored as the first line of the new page: a break at 3 cuts a page 0 to 4
        // down to 0 to 2. A break equal to `start` is passed over by upper_bound, so it cannot
        // produce an empty page.
        if (brk != axis.breaks.end() && *brk <= end) end = *brk - 1;
        pages.emplace_back(start, end);
        if (end >= axis.last || pages.size() >= limit) break;
        start = end + 1;
    }
    return pages;
}

}  // namespace

std::optional<LineSpan> repeated_title_rows(const PrintLayout& layout, std::uint32_t first) {
    return repeated_band(layout.has_title_rows, layout.title_rows, first);
}

std::optional<LineSpan> repeated_title_cols(const PrintLayout& layout, std::uint32_t first) {
    return repeated_band(layout.has_title_cols, layout.title_cols, first);
}

std::optional<RangeRef> sheet_print_range(const model::Sheet& sheet) {
    // A set print area wins outright; charts, images and shapes outside it do not widen it.
    if (sheet.print->print_area) return clip_whole_lines(sheet, *sheet.print->print_area);
    auto range = sheet.used_range();
    widen_over_objects(sheet, *sheet.charts, range);
    widen_over_objects(sheet, *sheet.images, range);
    widen_over_objects(sheet, *sheet.shapes, range);
    return range;
}

std::vector<std::size_t> visible_sheet_indices(const model::Workbook& wb) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i)
        if (wb.sheets[i]->visibility == model::SheetVisibility::Visible) out.push_back(i);
    return out;
}

namespace {

// Position tables of both axes, built once by sheet_axes and shared by the repeated splits of a
// fitted layout.
struct SheetAxes {
    model::AxisOffsets rows;
    model::AxisOffsets cols;
};

SheetAxes sheet_axes(const model::Sheet& sheet) {
    return {model::axis_offsets(*sheet.rows, sheet.default_row_height, kLastRow + 1),
            model::axis_offsets(*sheet.cols, sheet.default_col_width, kLastCol + 1)};
}

// Returns a sorted copy, because split_axis finds breaks by binary search.
std::vector<std::uint32_t> sorted_breaks(const std::vector<std::uint32_t>& stored) {
    std::vector<std::uint32_t> out = stored;
    std::sort(out.begin(), out.end());
    return out;
}

PageSplit split_with(const SheetAxes& axes, const PrintLayout& layout, std::size_t limit,
                     bool want_rows, bool want_cols) {
    // Dividing points by this factor gives sheet pixels: 540 printable points hold 720 pixels at
    // scale 1 and 1440 at scale 0.5. The split therefore depends on layout.scale and must be
    // redone whenever the scale changes.
    const double k = 0.75 * layout.scale;
    const double avail_w =
        std::max(layout.page_width - layout.margin_left - layout.margin_right, 36.0f) / k;
    const double avail_h =
        std::max(layout.page_height - layout.margin_top - layout.margin_bottom, 36.0f) / k;
    const bool breaks = layout.manual_breaks;
    PageSplit split;
    // An axis that is not wanted comes back empty, so callers must not move it over pages they
    // already have.
    if (want_rows)
        split.rows = split_axis(
            {&axes.rows, layout.range.start.row, layout.range.end.row, avail_h,
             layout.heading_height, layout.has_title_rows, layout.title_rows,
             breaks ? sorted_breaks(layout.settings.row_breaks) : std::vector<std::uint32_t>{}},
            limit);
    if (want_cols)
        split.cols = split_axis(
            {&axes.cols, layout.range.start.col, layout.range.end.col, avail_w,
             layout.heading_width, layout.has_title_cols, layout.title_cols,
             breaks ? sorted_breaks(layout.settings.col_breaks) : std::vector<std::uint32_t>{}},
            limit);
    return split;
}

void rebuild_order(PrintLayout& layout) {
    layout.pages.clear();
    // Columns form the outer loop, which gives down, then over: two row pages and two column pages
    // print as (0,0), (1,0), (0,1), (1,1).
    for (std::size_t c = 0; c < layout.col_pages.size(); ++c)
        for (std::size_t r = 0; r < layout.row_pages.size(); ++r) {
            if (layout.pages.size() >= kMaxPrintPages) return;
            layout.pages.emplace_back(r, c);
        }
}

}  // namespace

PageSplit split_pages(const model::Sheet& sheet, const PrintLayout& layout, std::size_t limit) {
    return split_with(sheet_axes(sheet), layout, std::max<std::size_t>(limit, 1), true, true);
}

void PrintLayout::paginate(const model::Sheet& sheet, bool honour_breaks) {
    // Must be set before the split, which reads the flag from the layout.
    manual_breaks = honour_breaks;
    PageSplit split = split_pages(sheet, *this, kMaxPrintPages);
    row_pages = std::move(split.rows);
    col_pages = std::move(split.cols);
    rebuild_order(*this);
}

std::optional<PrintLayout> compose_sheet_pages(const model::Workbook& wb, std::size_t index,
                                               const PrintArgs& args,
                                               const std::optional<RangeRef>& range) {
    const model::Sheet* sheet = wb.find_sheet(index);
    if (!sheet) return std::nullopt;
    PrintLayout layout;
    layout.settings = *sheet->print;
    layout.sheet = index;
    const model::PrintSettings& s = layout.settings;

    // An unknown paper name falls back to 612 by 792 points. The orientation swap comes before the
    // margins are limited, so each pair is checked against the side it really lies on.
    const auto paper = paper_size(s.paper).value_or(std::pair<float, float>{612, 792});
    layout.page_width = paper.first;
    layout.page_height = paper.second;
    if (s.orientation == model::PageOrientation::Landscape)
        std::swap(layout.page_width, layout.page_height);

    layout.margin_left = margin_points(s.margins.left);
    layout.margin_right = margin_points(s.margins.right);
    layout.margin_top = margin_points(s.margins.top);
    layout.margin_bottom = margin_points(s.margins.bottom);
    layout.header_distance = margin_points(s.margins.header);
    layout.footer_distance = margin_points(s.margins.footer);
    keep_an_inch(layout.page_width, layout.margin_left, layout.margin_right);
    keep_an_inch(layout.page_height, layout.margin_top, layout.margin_bottom);

    // A given range replaces the print area and the used range. With neither, a default RangeRef
    // is laid out, so a sheet with nothing to print still gets a layout.
    if (range)
        layout.range = clip_whole_lines(*sheet, *range);
    else
        layout.range = sheet_print_range(*sheet).value_or(RangeRef{});

    if (const auto band = title_band(s.title_rows, kLastRow)) {
        layout.has_title_rows = true;
        layout.title_rows = *band;
    }
    if (const auto band = title_band(s.title_cols, kLastCol)) {
        layout.has_title_cols = true;
        layout.title_cols = *band;
    }
    if (s.headings) {
        layout.heading_height = std::clamp(sheet->default_row_height, 10.0f, 60.0f);
        // Wide enough for the largest row number: a last row index of 99 shows as 100, three
        // digits, so 31 pixels.
        layout.heading_width =
            static_cast<float>(7 * decimal_digits(std::uint64_t{layout.range.end.row} + 1) + 10);
    }

    // The job's argument overrides the sheet: true means one page by one, false drops the sheet's
    // fit setting. In a fit pair, 0 leaves that direction unbounded, and a pair of two zeros
    // counts as no fitting.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit;
    if (args.fit_to_page)
        fit = *args.fit_to_page ? std::optional{std::pair<std::uint16_t, std::uint16_t>{1, 1}}
                                : std::nullopt;
    else if (s.fit_to && (s.fit_to->first != 0 || s.fit_to->second != 0))
        fit = s.fit_to;

    if (!fit) {
        layout.scale = std::clamp<float>(s.scale, 10, 400) / 100.0f;
        layout.paginate(*sheet, true);
        return layout;
    }

    const auto [wide, tall] = *fit;
    const SheetAxes axes = sheet_axes(*sheet);
    const RangeRef& r = layout.range;
    const double content_w = layout.heading_width + span_length(axes.cols, r.start.col, r.end.col);
    const bool endless = r.end.row - r.start.row >= kEndlessRows;
    // An infinite height makes sy 0, so a bounded height goes straight to the smallest scale, 0.1.
    const double content_h =
        endless ? INFINITY : layout.heading_height + span_length(axes.rows, r.start.row, r.end.row);
    const float printable_w =
        std::max(layout.page_width - layout.margin_left - layout.margin_right, 36.0f);
    const float printable_h =
        std::max(layout.page_height - layout.margin_top - layout.margin_bottom, 36.0f);
    float sx = INFINITY, sy = INFINITY;
    // First estimate from total lengths: 1000 pixels are 750 points, so one page of 540 printable
    // points gives 0.72. An unbounded direction stays infinite and has no say in the minimum.
    // Fitting never enlarges, hence the upper limit of 1.
    if (wide > 0) sx = static_cast<float>(wide * printable_w / std::max(content_w * 0.75, 1.0));
    if (tall > 0) sy = static_cast<float>(tall * printable_h / std::max(content_h * 0.75, 1.0));
    layout.scale = std::clamp(std::min(sx, sy), 0.1f, 1.0f);
    // Cleared before the first split: a manual break would force extra pages that no smaller scale
    // could remove.
    layout.manual_breaks = false;

    // Only the bounded directions decide whether another pass is needed, so
    // an unbounded axis is split once, at the scale the passes end with.
    for (int pass = 1;; ++pass) {
        PageSplit split = split_with(axes, layout, kMaxPrintPages, tall > 0, wide > 0);
        if (tall > 0) layout.row_pages = std::move(split.rows);
        if (wide > 0) layout.col_pages = std::move(split.cols);
        // The estimate can fall short because pages break between whole lines and later pages
        // repeat titles and headings, so the real page count is checked.
        const bool fits = (wide == 0 || layout.col_pages.size() <= wide) &&
                          (tall == 0 || layout.row_pages.size() <= tall);
        // Leaving before the scale is lowered keeps the stored pages in step with layout.scale.
        // The page target can still be missed at scale 0.1 or after the last pass.
        if (fits || layout.scale <= 0.1f || pass == kMaxFitPasses) break;
        layout.scale = std::max(layout.scale * 0.97f, 0.1f);
    }
    if (tall == 0 || wide == 0) {
        PageSplit split = split_with(axes, layout, kMaxPrintPages, tall == 0, wide == 0);
        if (tall == 0) layout.row_pages = std::move(split.rows);
        if (wide == 0) layout.col_pages = std::move(split.cols);
    }
    rebuild_order(layout);
    return layout;
}

namespace {

// An all-sheets job skips a sheet that has nothing to print and no range
// given for it.
bool skipped_in_all_sheets(const model::Workbook& wb, std::size_t index,
                           const std::optional<RangeRef>& override_range) {
    if (override_range) return false;
    const model::Sheet* sheet = wb.find_sheet(index);
    return !sheet || !sheet_print_range(*sheet);
}

// The lines of the print range a layout leaves out: the split stops at the
// row or column page limit, the page order at the page limit.
bool layout_cut(const PrintLayout& l) {
    return (!l.row_pages.empty() && l.row_pages.back().second < l.range.end.row) ||
           (!l.col_pages.empty() && l.col_pages.back().second < l.range.end.col) ||
           l.pages.size() < l.row_pages.size() * l.col_pages.size();
}

}  // namespace

bool print_job_cut(const model::Workbook& wb, const PrintArgs& args,
                   std::span<const PrintLayout> layouts) {
    // Also finds layouts whose page list compose_print_pages shortened, since their row and column
    // pages stay complete.
    if (std::ranges::any_of(layouts, layout_cut)) return true;
    if (!args.all_sheets || layouts.empty()) return false;
    std::size_t printed = 0;
    for (const PrintLayout& l : layouts) printed += l.pages.size();
    // Below the limit, composition ran through every candidate sheet, so none was left out.
    if (printed < kMaxPrintPages) return false;
    const std::size_t active = static_cast<std::size_t>(wb.active_sheet.get());
    // Looks only past the last composed sheet, and repeats the skip test of compose_print_pages so
    // that an empty sheet does not count as cut.
    for (const std::size_t index : visible_sheet_indices(wb))
        if (index > layouts.back().sheet &&
            !skipped_in_all_sheets(wb, index, index == active ? args.range : std::nullopt))
            return true;
    return false;
}

std::vector<PrintLayout> compose_print_pages(const model::Workbook& wb, const PrintArgs& args) {
    std::vector<PrintLayout> layouts;
    const std::size_t active = static_cast<std::size_t>(wb.active_sheet.get());
    std::vector<std::size_t> candidates;
    if (args.all_sheets)
        candidates = visible_sheet_indices(wb);
    else
        candidates.push_back(active);
    std::size_t composed = 0;
    for (const std::size_t index : candidates) {
        if (composed >= kMaxPrintPages) break;
        // The range argument belongs to the active sheet; other sheets in an all-sheets job use
        // their own print range.
        const std::optional<RangeRef> override_range =
            index == active ? args.range : std::optional<RangeRef>{};
        if (args.all_sheets && skipped_in_all_sheets(wb, index, override_range)) continue;
        auto layout = compose_sheet_pages(wb, index, args, override_range);
        if (!layout) continue;
        // The subtraction cannot wrap, because the loop stops once `composed` reaches the limit.
        if (layout->pages.size() > kMaxPrintPages - composed)
            layout->pages.resize(kMaxPrintPages - composed);
        composed += layout->pages.size();
        layouts.push_back(std::move(*layout));
    }
    // When every visible sheet was skipped, the active sheet is composed anyway, so the job still
    // has a layout.
    if (args.all_sheets && layouts.empty())
        if (auto layout = compose_sheet_pages(wb, active, args, std::nullopt))
            layouts.push_back(std::move(*layout));
    return layouts;
}

}  // namespace calvix::engine
