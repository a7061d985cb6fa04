// engine/command_families/edit/html_writer.cpp — the copy's HTML table.
#include "engine/command_families/edit/html_writer.h"

#include "engine/display/range_text.h"
#include "engine/files/cell_css.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Appends to a text that must stay within kHtmlFlavourBytesMax.
class BoundedText {
  public:
    bool append(std::string_view piece) {
        // Going over is permanent: once one piece was refused, a later shorter one is refused too,
        // so the text never has a gap in its middle. Callers may therefore ignore the result and
        // ask over() at the end.
        if (over_ || text_.size() + piece.size() > kHtmlFlavourBytesMax) {
            over_ = true;
            return false;
        }
        text_.append(piece);
        return true;
    }
    bool over() const noexcept { return over_; }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
    bool over_ = false;
};

// The cell's text escaped, line breaks as <br> (CR LF as one).
std::string escaped_cell_text(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        // Writes out the run before the break; the breaks themselves bypass the escaping, which
        // would turn the tag into visible text.
        append_escaped_html(out, text.substr(start, i - start));
        out += "<br>";
        // Steps over the LF of a CR LF pair, so "a\r\nb" gives one <br> and not two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    append_escaped_html(out, text.substr(start));
    return out;
}

}  // namespace

std::optional<std::string> clipboard_html(const model::Workbook& workbook, std::size_t sheet_index,
                                          const RangeRef& range, std::size_t text_bytes) {
    const model::Sheet* sheet = workbook.find_sheet(sheet_index);
    if (!sheet || text_bytes > kHtmlFlavourBytesMax) return std::nullopt;
    const RangeRef cut = clipboard_text_range(range);
    // Both ends of the range are included, hence the + 1. The count takes in hidden rows and
    // merged-over cells, so it is an upper bound on the cells written.
    const std::uint64_t cells = (std::uint64_t(cut.end.row) - cut.start.row + 1) *
                                (std::uint64_t(cut.end.col) - cut.start.col + 1);
    if (cells > kHtmlFlavourCellsMax) return std::nullopt;

    BoundedText out;
    out.append("<table");
    if (sheet->right_to_left) out.append(" dir=\"rtl\"");
    out.append(
        " style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;"
        "font-size:11pt\">");
    // The size is looked at once per row; within a row that went over, the remaining appends do
    // nothing.
    for (std::uint32_t row = cut.start.row; row <= cut.end.row && !out.over(); ++row) {
        if (sheet->row_hidden(row)) continue;
        out.append("<tr>");
        for (std::uint32_t col = cut.start.col; col <= cut.end.col; ++col) {
            std::string spans;
            if (const std::optional<RangeRef> merge = sheet->merge_at(row, col)) {
                // The area as clipped to the copy, written once at its first
                // row that is not hidden.
                RangeRef clip{
                    {std::max(merge->start.row, cut.start.row),
                     std::max(merge->start.col, cut.start.col)},
                    {std::min(merge->end.row, cut.end.row), std::min(merge->end.col, cut.end.col)}};
                std::uint32_t first = clip.start.row;
                while (first < clip.end.row && sheet->row_hidden(first)) ++first;
                // The other cells of the area write no td at all, as the spans of the first one
                // already take up their places.
                if (row != first || col != clip.start.col) continue;
                std::uint64_t shown_rows = 0;
                // Hidden rows have no tr, so counting them would make the span reach into rows
                // below the area.
                for (std::uint64_t r = first; r <= clip.end.row; ++r)
                    if (!sheet->row_hidden(static_cast<std::uint32_t>(r))) ++shown_rows;
                spans = " rowspan=\"" + std::to_string(shown_rows) + "\" colspan=\"" +
                        std::to_string(clip.end.col - clip.start.col + 1) + "\"";
            }
            const std::string text = html_cell_text(workbook, *sheet, row, col);
            // The direction depends on the text shown, and feeds both the style and the attribute
            // below, so it is worked out once before either is written.
            const TextDirection direction = cell_text_direction(*sheet, row, col, text);
            out.append(
                "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;");
            out.append(cell_css_style(workbook, *sheet, row, col, direction));
            out.append("\"");
            out.append(direction_attribute(direction));
            out.append(spans);
            out.append(">");
            out.append(escaped_cell_text(text));
            out.append("</td>");
        }
        out.append("</tr>");
    }
    out.append("</table>");
    // The last row or the closing tag may be what went over, so this check is needed after the
    // loop; a cut-off table is never returned.
    if (out.over()) return std::nullopt;
    return out.take();
}

}  // namespace calvix::engine
