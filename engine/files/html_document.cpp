// engine/files/html_document.cpp — a sheet as a standalone web page.
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/files/base64_text.h"
#include "engine/files/cell_css.h"
#include "engine/files/chart_svg.h"
#include "engine/files/html_export.h"
#include "engine/files/plain_number.h"
#include "engine/helpers/sheet_walks.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// The map holds entries for some lines only; a line without one counts as visible.
bool line_hidden(const model::LineMap& lines, std::uint32_t index) {
    const auto it = lines.find(index);
    return it != lines.end() && it->second.hidden;
}

float own_size(const model::LineMap& lines, std::uint32_t index, float fallback) {
    const auto it = lines.find(index);
    return it != lines.end() && it->second.size ? *it->second.size : fallback;
}

std::uint32_t visible_count(const model::LineMap& lines, std::uint32_t first, std::uint32_t last) {
    std::uint32_t n = 0;
    for (std::uint32_t i = first;; ++i) {
        if (!line_hidden(lines, i)) ++n;
        if (i == last) break;
    }
    return n;
}

void append_number(std::string& out, std::uint64_t n) {
    out += std::to_string(n);
}

// The page's text as it is made: handed on in pieces of about `piece`
// bytes, so a large sheet's page is never held whole.
class PageOut {
  public:
    PageOut(FunctionRef<void(std::string&&)> sink, std::size_t piece)
        : sink_(sink), piece_(piece) {}
    // The reference stays good across hand-ons, because `text_` is emptied in place and never
    // replaced by another object; `write_html_pieces` keeps it for the whole page.
    std::string& text() noexcept { return text_; }
    // Hands the text on once it has reached a piece's size.
    void hand_on_when_full() {
        if (text_.size() >= piece_) hand_on();
    }
    void hand_on() {
        // The sink never gets an empty piece.
        if (text_.empty()) return;
        sink_(std::move(text_));
        // A moved-from string has no guaranteed content, and the sink may not have taken it at
        // all; without this, text could be sent twice.
        text_ = std::string();
    }

  private:
    FunctionRef<void(std::string&&)> sink_;
    std::size_t piece_;
    std::string text_;
};

// Writes one table cell. `merge` is given only for the top-left cell of a merged range, since the
// caller skips the others.
void write_cell(std::string& out, const model::Workbook& workbook, const model::Sheet& sheet,
                std::uint32_t row, std::uint32_t col, const std::optional<RangeRef>& merge,
                bool fixed) {
    const std::string text = html_cell_text(workbook, sheet, row, col);
    const TextDirection direction = cell_text_direction(sheet, row, col, text);
    out += "<td style=\"";
    out += cell_css_style(workbook, sheet, row, col, direction);
    out += '"';
    out += direction_attribute(direction);
    if (merge) {
        // The spans must match the rows and cells really written. Hidden rows are left out in both
        // layouts, hidden columns only in the fixed one: a merge over four columns with one hidden
        // spans 3 when fixed, otherwise 4.
        const std::uint32_t rows = visible_count(*sheet.rows, merge->start.row, merge->end.row);
        const std::uint32_t cols =
            fixed ? visible_count(*sheet.cols, merge->start.col, merge->end.col)
                  : merge->end.col - merge->start.col + 1;
        out += " rowspan=\"";
        append_number(out, rows);
        out += "\" colspan=\"";
        append_number(out, cols);
        out += '"';
    }
    out += '>';
    append_escaped_html(out, text);
    out += "</td>";
}

}  // namespace

calvix::Expected<void, std::string> write_html_pieces(const model::Workbook& workbook,
                                                      std::size_t sheet_index,
                                                      FunctionRef<void(std::string&&)> sink,
                                                      std::size_t piece) {
    const model::Sheet* found = workbook.find_sheet(sheet_index);
    // An index past the sheets succeeds without calling the sink.
    if (!found) return {};
    const model::Sheet& sheet = *found;
    // Objects are placed by the sheet's own coordinates, so the table must then keep the exact
    // column and row sizes instead of fitting its content.
    const bool fixed = !sheet.images->empty() || !sheet.charts->empty();
    const std::optional<RangeRef> used = sheet.used_range();
    if (used) {
        // Widened before the arithmetic, so neither the + 1 nor the product below is computed in
        // 32 bits.
        const std::uint64_t rows = std::uint64_t{used->end.row} - used->start.row + 1;
        const std::uint64_t cols = std::uint64_t{used->end.col} - used->start.col + 1;
        // Both limits are tested before the first hand-on, so a refusal leaves the sink untouched.
        // The messages spell the limits out as digits, which must be changed along with the
        // constants. A sheet of 100000 rows by 41 columns has 4100000 cells, more than the 4000000
        // the second message allows.
        if (rows > kHtmlMaxRows)
            return std::unexpected("the sheet is too tall for a web page (" + std::to_string(rows) +
                                   " rows, at most 100001). Save as .xlsx or CSV instead.");
        if (rows * cols > kHtmlMaxCells)
            return std::unexpected("the sheet is too tall \u00D7 wide for a web page (" +
                                   std::to_string(rows) + " \u00D7 " + std::to_string(cols) +
                                   " cells, at most 4000000). Save as .xlsx or CSV instead.");
    }

    PageOut page(sink, piece);
    std::string& out = page.text();
    out += "<!doctype html><html><head><meta charset=\"utf-8\"><title>";
    append_escaped_html(out, sheet.name);
    out +=
        "</title><style>table{border-collapse:collapse;font-family:Calibri,Carlito,Arial,"
        "sans-serif;font-size:11pt";
    if (fixed) out += ";table-layout:fixed";
    out += "}td{border:1px solid #d4d4d4;padding:";
    // No vertical padding here, and a line height of 1 below, so that text is less likely to push
    // a row past its set height and shift the table under the objects.
    out += fixed ? "0 4px" : "2px 4px";
    out += ";white-space:nowrap";
    if (fixed) out += ";overflow:hidden;line-height:1";
    out += "}</style></head><body>";
    // Makes this box the reference for the absolutely placed objects; without it their offsets
    // would count from the page.
    if (fixed) out += "<div style=\"position:relative\">";
    out += "<table";
    if (sheet.right_to_left) out += " dir=\"rtl\"";
    if (fixed && used) {
        // CSS applies the fixed table layout only to a table with a set width, so the visible
        // columns are summed first.
        float width = 0;
        for (std::uint32_t c = used->start.col;; ++c) {
            if (!line_hidden(*sheet.cols, c))
                width += own_size(*sheet.cols, c, sheet.default_col_width);
            if (c == used->end.col) break;
        }
        out += " style=\"width:";
        append_plain_number(out, width);
        out += "px\"";
    }
    out += '>';

    if (used) {
        if (fixed) {
            out += "<colgroup>";
            // One entry for each visible column, in step with the cells below, which skip the same
            // hidden columns; otherwise widths would land on the wrong columns.
            for (std::uint32_t c = used->start.col;; ++c) {
                if (!line_hidden(*sheet.cols, c)) {
                    out += "<col style=\"width:";
                    append_plain_number(out, own_size(*sheet.cols, c, sheet.default_col_width));
                    out += "px\">";
                }
                if (c == used->end.col) break;
            }
            out += "</colgroup>";
        }
        for (std::uint32_t r = used->start.row;; ++r) {
            if (!line_hidden(*sheet.rows, r)) {
                if (fixed) {
                    out += "<tr style=\"height:";
                    append_plain_number(out, own_size(*sheet.rows, r, sheet.default_row_height));
                    out += "px\">";
                } else {
                    out += "<tr>";
                }
                // Looked up once per row, so each cell searches only the merges that touch its
                // row.
                const std::vector<RangeRef> merges = merges_on_row(*sheet.merges, r);
                for (std::uint32_t c = used->start.col;; ++c) {
                    std::optional<RangeRef> merge;
                    for (const RangeRef& m : merges) {
                        if (m.contains(r, c)) {
                            merge = m;
                            break;
                        }
                    }
                    // The spans of the top-left cell already fill these places. For a merge over
                    // B2:C3, B2 is written while C2, B3 and C3 are left out; writing them would
                    // push the rest of the row to the right.
                    const bool covered = merge && (merge->start.row != r || merge->start.col != c);
                    if (!covered && !(fixed && line_hidden(*sheet.cols, c))) {
                        write_cell(out, workbook, sheet, r, c, merge, fixed);
                        // May cut the page in the middle of a row, so pieces are only valid HTML
                        // once joined in order.
                        page.hand_on_when_full();
                    }
                    if (c == used->end.col) break;
                }
                out += "</tr>";
            }
            if (r == used->end.row) break;
        }
    }
    out += "</table>";

    if (fixed) {
        // The table starts at the first used cell, not at the sheet's corner, so that cell's
        // position is taken off each object's.
        const double origin_x = used ? sheet.col_left(used->start.col) : 0.0;
        const double origin_y = used ? sheet.row_top(used->start.row) : 0.0;
        // Where an object goes over the table, measured from its top-left
        // cell.
        const auto box_style = [&](const model::Anchor& a) {
            std::string box = "position:absolute;left:";
            // With an offset of 5 in a column starting at 120, and a table starting at 64, the
            // object goes to 61.
            append_plain_number(box,
                                static_cast<double>(a.dx) + sheet.col_left(a.cell.col) - origin_x);
            box += "px;top:";
            append_plain_number(box,
                                static_cast<double>(a.dy) + sheet.row_top(a.cell.row) - origin_y);
            box += "px;width:";
            // CSS rejects a negative length and would drop the declaration, so the size stops at
            // 0.
            append_plain_number(box, std::max(a.width, 0.0f));
            box += "px;height:";
            append_plain_number(box, std::max(a.height, 0.0f));
            box += "px";
            return box;
        };
        for (const model::Image& image : *sheet.images) {
            // Tested before each picture, so the text ahead of it may go out first; the picture
            // itself always stays within one piece.
            page.hand_on_when_full();
            out += "<img src=\"data:";
            append_escaped_html(out, image.mime);
            out += ";base64,";
            out += base64_encode(image.data.view());
            out += "\" alt=\"";
            append_escaped_html(out, image.alt);
            out += "\" style=\"";
            out += box_style(image.anchor);
            out += "\">";
        }
        for (const model::Chart& chart : *sheet.charts) {
            page.hand_on_when_full();
            // A chart that yields no drawing is left out and the page goes on.
            if (const auto svg = chart_svg(workbook, sheet_index, chart, box_style(chart.anchor)))
                out += *svg;
        }
        out += "</div>";
    }
    out += "</body></html>";
    // Sends what is left below a piece's size; without it the page's end would be lost.
    page.hand_on();
    return {};
}

// Runs the same writer with a piece size no text reaches, so the whole page comes in one call at
// the end and is moved, not copied. An unknown sheet leaves the string empty.
calvix::Expected<std::string, std::string> write_html_document(const model::Workbook& workbook,
                                                               std::size_t sheet_index) {
    std::string page;
    auto written = write_html_pieces(
        workbook, sheet_index,
        [&page](std::string&& piece) {
            if (page.empty())
                page = std::move(piece);
            else
                page += piece;
        },
        std::numeric_limits<std::size_t>::max());
    if (!written) return std::unexpected(std::move(written.error()));
    return page;
}

}  // namespace calvix::engine
