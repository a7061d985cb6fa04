// engine/files/html_table.cpp — a range as the clipboard's HTML table.
#include <algorithm>
#include <vector>

#include "engine/files/cell_css.h"
#include "engine/files/html_export.h"
#include "engine/helpers/sheet_walks.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Appends while the output stays within the limit; false once it would not.
class BoundedText {
  public:
    bool add(std::string_view piece) {
        if (out.size() + piece.size() > kHtmlTableMaxBytes) return false;
        out.append(piece);
        return true;
    }
    std::string out;
};

// The cell text with line breaks as <br>: CR LF, CR and LF each give one.
std::string clipboard_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "<br>";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "<br>";
        } else {
            append_escaped_html(out, std::string_view(&text[i], 1));
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> write_html_table(const model::Workbook& workbook,
                                            std::size_t sheet_index, const RangeRef& given,
                                            std::string_view plain_text) {
    const RangeRef range{
        {std::min(given.start.row, given.end.row), std::min(given.start.col, given.end.col)},
        {std::max(given.start.row, given.end.row), std::max(given.start.col, given.end.col)}};
    const model::Sheet* found = workbook.find_sheet(sheet_index);
    if (!found || plain_text.size() > kHtmlTableMaxBytes) return std::nullopt;
    const std::uint64_t cells = (std::uint64_t{range.end.row} - range.start.row + 1) *
                                (std::uint64_t{range.end.col} - range.start.col + 1);
    if (cells > kHtmlTableMaxCells) return std::nullopt;
    const model::Sheet& sheet = *found;

    BoundedText t;
    if (!t.add("<table")) return std::nullopt;
    if (sheet.right_to_left && !t.add(" dir=\"rtl\"")) return std::nullopt;
    if (!t.add(" style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;"
               "font-size:11pt\">"))
        return std::nullopt;
    for (std::uint32_t r = range.start.row;; ++r) {
        if (!sheet.row_hidden(r)) {
            if (!t.add("<tr>")) return std::nullopt;
            const std::vector<RangeRef> merges = merges_on_row(*sheet.merges, r);
            for (std::uint32_t c = range.start.col;; ++c) {
                std::optional<RangeRef> cut;
                for (const RangeRef& m : merges) {
                    if (!m.contains(r, c)) continue;
                    cut = RangeRef{
                        {std::max(m.start.row, range.start.row),
                         std::max(m.start.col, range.start.col)},
                        {std::min(m.end.row, range.end.row), std::min(m.end.col, range.end.col)}};
                    break;
                }
                bool write = true;
                std::uint32_t span_rows = 0;
                if (cut) {
                    // The first row of the cut range that is not hidden.
                    std::optional<std::uint32_t> first;
                    for (std::uint32_t rr = cut->start.row;; ++rr) {
                        if (!sheet.row_hidden(rr)) {
                            if (!first) first = rr;
                            ++span_rows;
                        }
                        if (rr == cut->end.row) break;
                    }
                    write = first == r && c == cut->start.col;
                }
                if (write) {
                    const std::string text = html_cell_text(workbook, sheet, r, c);
                    const TextDirection direction = cell_text_direction(sheet, r, c, text);
                    std::string cell =
                        "<td style=\"border:1px solid #d4d4d4;padding:2px "
                        "4px;white-space:pre-wrap;";
                    cell += cell_css_style(workbook, sheet, r, c, direction);
                    cell += '"';
                    cell += direction_attribute(direction);
                    if (cut) {
                        cell += " rowspan=\"" + std::to_string(span_rows) + "\" colspan=\"" +
                                std::to_string(cut->end.col - cut->start.col + 1) + '"';
                    }
                    cell += '>';
                    cell += clipboard_text(text);
                    cell += "</td>";
                    if (!t.add(cell)) return std::nullopt;
                }
                if (c == range.end.col) break;
            }
            if (!t.add("</tr>")) return std::nullopt;
        }
        if (r == range.end.row) break;
    }
    if (!t.add("</table>")) return std::nullopt;
    return std::move(t.out);
}

}  // namespace calvix::engine
