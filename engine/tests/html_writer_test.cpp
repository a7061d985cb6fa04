// The copy's HTML table: its exact frame, merged areas as spans (clipped to
// the copy, hidden rows not counted), escaping and the size limits.
#include "engine/command_families/edit/html_writer.h"

#include <gtest/gtest.h>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

// Builds small workbooks, asks clipboard_html for a range of them and checks the markup, either as
// one exact string or by counting tags. The counting helper moves on by one character after each
// hit, so overlapping matches would count too. A result without a value means that no table is
// given.
std::size_t count(const std::string& text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

constexpr std::string_view kCell =
    "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;";

TEST(HtmlWriterTest, FrameAndEscapedText) {
    model::Workbook book;
    (void)book.sheet_mut(0).set_value(0, 0, Value::text_from_str("a\r\nb<&>\"'"));
    // The line break "\r\n" must give one <br>, not two, and the apostrophe stays as it is while
    // the double quote is escaped.
    const auto html = clipboard_html(book, 0, RangeRef{{0, 0}, {0, 0}}, 10);
    ASSERT_TRUE(html);
    EXPECT_EQ(
        *html,
        "<table style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;"
        "font-size:11pt\"><tr>" +
            std::string(kCell) + "text-align:left;\">a<br>b&lt;&amp;&gt;&quot;'</td></tr></table>");
    // Sheet index 3 is past the end of a new workbook and gives no value.
    EXPECT_FALSE(clipboard_html(book, 3, RangeRef{{0, 0}, {0, 0}}, 10));
}

TEST(HtmlWriterTest, MergedAreasBecomeSpansOfTheirVisiblePart) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    s.merges.write().push_back(RangeRef{{1, 1}, {2, 2}});  // B2:C3
    const auto whole = clipboard_html(book, 0, RangeRef{{0, 0}, {3, 3}}, 10);
    ASSERT_TRUE(whole);
    // The merged area covers four cells but writes one <td>, so 16 cells lose three and 13 remain.
    EXPECT_EQ(count(*whole, "<td"), 16u - 3u);
    EXPECT_EQ(count(*whole, " rowspan=\"2\" colspan=\"2\""), 1u);

    // The copy starts at C3, the last cell of B2:C3. The area's own first cell is outside, yet its
    // visible 1 x 1 part still gets a cell with span attributes.
    const auto clipped = clipboard_html(book, 0, RangeRef{{2, 2}, {3, 3}}, 10);
    ASSERT_TRUE(clipped);
    EXPECT_EQ(count(*clipped, " rowspan=\"1\" colspan=\"1\""), 1u);
    EXPECT_EQ(count(*clipped, "<td"), 4u);

    model::LineInfo hidden;
    hidden.hidden = true;
    // Key 2 is the third row, the lower half of the merged area. Four rows then give three <tr>,
    // and the area's rowspan falls from 2 to 1.
    book.sheet_mut(0).rows.write()[2] = hidden;
    const auto with_hidden = clipboard_html(book, 0, RangeRef{{0, 0}, {3, 3}}, 10);
    ASSERT_TRUE(with_hidden);
    EXPECT_EQ(count(*with_hidden, "<tr>"), 3u);
    EXPECT_EQ(count(*with_hidden, " rowspan=\"1\" colspan=\"2\""), 1u);
}

TEST(HtmlWriterTest, LargeCopiesGiveNoHtml) {
    model::Workbook book;
    EXPECT_TRUE(clipboard_html(book, 0, RangeRef{{0, 0}, {99, 99}}, 10));
    // 100 x 100 is 10,000 cells and passes; one more row makes 10,100 and is refused.
    EXPECT_FALSE(clipboard_html(book, 0, RangeRef{{0, 0}, {100, 99}}, 10));
    EXPECT_FALSE(clipboard_html(book, 0, RangeRef{{0, 0}, {0, 0}}, kHtmlFlavourBytesMax + 1));
    // A table that would grow past the byte limit is dropped whole.
    (void)book.sheet_mut(0).set_value(0, 0, Value::text_from_str(std::string(32'000, '<')));
    model::Workbook big = book;
    // Row 0 replaces the text set above. Each "&" becomes the five bytes "&amp;", so a cell grows
    // from 32,000 to 160,000 bytes and 40 rows to 6,400,000.
    for (std::uint32_t r = 0; r < 40; ++r)
        (void)big.sheet_mut(0).set_value(r, 0, Value::text_from_str(std::string(32'000, '&')));
    EXPECT_FALSE(clipboard_html(big, 0, RangeRef{{0, 0}, {39, 0}}, 10));
}

}  // namespace
}  // namespace calvix::engine
