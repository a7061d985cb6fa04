// The web-page export and the clipboard's HTML table.
#include "engine/files/html_export.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/chart_svg.h"
#include "engine/files/tests/sheet_book.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"

namespace calvix::engine {
namespace {

// The exact start of a page in the flowing layout. A picture or a chart on the sheet switches the
// page to a different style, so body(), which expects this text, suits sheets without them.
constexpr std::string_view kFlowHead =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Sheet1</title><style>table{"
    "border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt}td{"
    "border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head><body>";

struct HtmlExportBook : SheetBook {
    std::string page() {
        // A refusal is recorded as a test failure along with its message, and the test goes on
        // with an empty page.
        auto out = write_html_document(wb, 0);
        EXPECT_TRUE(out.has_value()) << (out ? "" : out.error());
        return out ? *out : std::string();
    }
    std::string body() {
        std::string p = page();
        EXPECT_TRUE(p.starts_with(kFlowHead)) << p;
        return p.substr(kFlowHead.size());
    }
};

// The opening of a text cell or an empty cell on a left-to-right sheet; numbers align right.
constexpr std::string_view kLeft = "<td style=\"text-align:left;\">";

TEST(HtmlDocument, EmptySheetGivesEmptyTable) {
    HtmlExportBook b;
    EXPECT_EQ(b.body(), "<table></table></body></html>");
    // A sheet index that doesn't exist gives an empty text here, not an error; write_html_table
    // refuses one.
    EXPECT_EQ(*write_html_document(b.wb, 5), "");
}

TEST(HtmlDocument, CellsEscapedAndLineBreakKept) {
    HtmlExportBook b;
    b.text(0, 0, "a<b & c");
    b.text(0, 1, "x\ny");
    b.put(1, 0, Value::number(12.5));
    // The line break stays a plain newline in the page, where the clipboard table writes <br>. B2
    // holds nothing but still gets its cell, as both rows run over the same columns, A to B.
    EXPECT_EQ(b.body(), "<table><tr>" + std::string(kLeft) + "a&lt;b &amp; c</td>" +
                            std::string(kLeft) +
                            "x\ny</td></tr><tr><td style=\"text-align:right;\">"
                            "12.5</td>" +
                            std::string(kLeft) + "</td></tr></table></body></html>");
}

TEST(HtmlDocument, HiddenRowSkippedHiddenColumnKeptInFlowingLayout) {
    HtmlExportBook b;
    b.text(0, 0, "a");
    b.text(0, 1, "b");
    b.text(1, 0, "gone");
    b.sheet().rows.write()[1].hidden = true;
    // In the flowing layout a hidden column stays in the table, while a hidden row is left out;
    // the fixed layout leaves out the hidden column too.
    b.sheet().cols.write()[1].hidden = true;
    const std::string body = b.body();
    EXPECT_EQ(body.find("gone"), std::string::npos);
    EXPECT_NE(body.find(">b</td>"), std::string::npos);
}

TEST(HtmlDocument, MergedRangeSpansAndCoveredCellsSkipped) {
    HtmlExportBook b;
    b.text(1, 1, "m");
    b.text(2, 2, "hidden under the merge");
    // The merge covers B2:C3, so the text in C3 has no cell of its own and must not show up
    // anywhere.
    b.sheet().merges.write().push_back(RangeRef{{1, 1}, {2, 2}});
    const std::string body = b.body();
    EXPECT_NE(body.find(" rowspan=\"2\" colspan=\"2\">m</td>"), std::string::npos) << body;
    EXPECT_EQ(body.find("hidden under"), std::string::npos);
    // B2:C3 used: rows 2 and 3 hold one and zero cells.
    EXPECT_NE(body.find("</tr><tr></tr></table>"), std::string::npos) << body;
}

TEST(HtmlDocument, RightToLeftSheet) {
    HtmlExportBook b;
    b.sheet().right_to_left = true;
    b.put(0, 0, Value::number(3));
    b.text(0, 1, "t");
    const std::string body = b.body();
    EXPECT_TRUE(body.starts_with("<table dir=\"rtl\"><tr>")) << body;
    // On a right-to-left sheet a number is aligned left and marked ltr. A text gets no alignment,
    // and dir="auto" lets the browser take the direction from the text itself.
    EXPECT_NE(body.find("<td style=\"text-align:left;\" dir=\"ltr\">3</td>"), std::string::npos);
    EXPECT_NE(body.find("<td style=\"\" dir=\"auto\">t</td>"), std::string::npos);
}

TEST(HtmlDocument, PictureSwitchesToFixedLayout) {
    HtmlExportBook b;
    b.text(1, 1, "x");
    // Column C is hidden and has a text, so it would widen the table if it counted; the page must
    // give a table 100 px wide with one col element, for column B.
    b.sheet().cols.write()[2].hidden = true;
    b.text(1, 2, "hidden col");
    b.sheet().cols.write()[1].size = 100.0f;
    model::Image image;
    image.mime = "image/png";
    image.alt = "a \"pic\"";
    image.data = model::SharedBytes(std::vector<std::uint8_t>{1, 2, 3});
    image.anchor.cell = CellRef{2, 1};
    image.anchor.dx = 5;
    image.anchor.dy = 0.5f;
    image.anchor.width = 30;
    // A negative height is written as 0px. The offset keeps its fraction: 20 px for row 2 plus 0.5
    // gives the top of 20.5px.
    image.anchor.height = -4;
    b.sheet().images.write().push_back(image);
    const std::string page = b.page();
    EXPECT_NE(page.find("font-size:11pt;table-layout:fixed}td{border:1px solid #d4d4d4;padding:0 "
                        "4px;white-space:nowrap;overflow:hidden;line-height:1}"),
              std::string::npos);
    EXPECT_NE(
        page.find("<body><div style=\"position:relative\"><table style=\"width:100px\">"
                  "<colgroup><col style=\"width:100px\"></colgroup><tr style=\"height:20px\">"),
        std::string::npos)
        << page;
    EXPECT_EQ(page.find("hidden col"), std::string::npos);
    // B2 is the origin: the picture at B3 + (5, 0.5) sits one row (20 px) down.
    EXPECT_NE(page.find("</table><img src=\"data:image/png;base64,AQID\" alt=\"a &quot;pic&quot;\" "
                        "style=\"position:absolute;left:5px;top:20.5px;width:30px;height:0px\">"
                        "</div></body></html>"),
              std::string::npos)
        << page;
}

TEST(HtmlDocument, SizeLimits) {
    HtmlExportBook b;
    b.put(0, 0, Value::number(1));
    // Rows count from zero, so this last row makes 100,001 rows, exactly the limit, and the next
    // one is refused. Everything down to the last used row counts, though just two cells are
    // filled.
    b.put(100000, 0, Value::number(1));
    EXPECT_TRUE(write_html_document(b.wb, 0).has_value());
    b.put(100001, 0, Value::number(1));
    auto tall = write_html_document(b.wb, 0);
    ASSERT_FALSE(tall);
    EXPECT_EQ(tall.error(),
              "the sheet is too tall for a web page (100002 rows, at most 100001). Save as .xlsx "
              "or CSV instead.");
    HtmlExportBook w;
    w.put(0, 0, Value::number(1));
    // 2,000 rows are far below the row limit, but 2,000 × 2,001 is 4,002,000 cells, over the
    // 4,000,000 allowed.
    w.put(1999, 2000, Value::number(1));
    auto wide = write_html_document(w.wb, 0);
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error(),
              "the sheet is too tall \u00D7 wide for a web page (2000 \u00D7 2001 cells, at most "
              "4000000). Save as .xlsx or CSV instead.");
}

// The page handed on in pieces is the same page, each piece but the last
// at least the piece size and no piece empty; a refused sheet hands on
// nothing at all.
TEST(HtmlDocument, PiecesMakeTheSamePageAndARefusalHandsOnNothing) {
    HtmlExportBook b;
    for (std::uint32_t r = 0; r < 40; ++r) {
        // Rows grow from 0 to 273 x's, so piece ends fall at varied places, and the angle brackets
        // are escaped in the output.
        b.text(r, 0, "row " + std::to_string(r) + " <" + std::string(r * 7, 'x') + ">");
        b.put(r, 1, Value::number(r));
    }
    model::Image image;
    image.mime = "image/png";
    image.data = model::SharedBytes(std::vector<std::uint8_t>{1, 2, 3});
    b.sheet().images.write().push_back(image);
    const std::string whole = b.page();
    for (const std::size_t piece : {std::size_t{1}, std::size_t{100}, kHtmlPieceBytes}) {
        std::vector<std::string> pieces;
        ASSERT_TRUE(write_html_pieces(
            b.wb, 0, [&](std::string&& p) { pieces.push_back(std::move(p)); }, piece));
        std::string joined;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(pieces[i].empty()) << piece;
            if (i + 1 < pieces.size()) EXPECT_GE(pieces[i].size(), piece);
            joined += pieces[i];
        }
        EXPECT_EQ(joined, whole) << piece;
        // More than one piece comes exactly when the piece size is below the page's; otherwise the
        // whole page arrives at once.
        EXPECT_EQ(pieces.size() > 1, piece < whole.size()) << piece;
    }
    b.put(100001, 0, Value::number(1));
    int handed = 0;
    // With a piece size of 1, a page begun before the size check would already have handed
    // something on, so the count of 0 shows that the check comes first.
    EXPECT_FALSE(write_html_pieces(
        b.wb, 0, [&](std::string&&) { ++handed; }, 1));
    EXPECT_EQ(handed, 0);
}

TEST(HtmlDocument, ChartsDrawnAsSvgOverTheTable) {
    HtmlExportBook b;
    for (std::uint32_t r = 1; r < 4; ++r) b.put(r, 1, Value::number(r * 10.0));
    model::Chart chart;
    chart.series.push_back(model::Series{});
    chart.series.back().values = "Sheet1!$B$2:$B$4";
    chart.series.back().color = model::Color::rgb(0x123456);
    chart.anchor.cell = CellRef{2, 1};
    chart.anchor.dx = 5;
    chart.anchor.width = 240;
    chart.anchor.height = 160;
    // The copy is taken once the chart is complete, so the two differ in width alone, and a
    // missing drawing can't be due to missing data.
    model::Chart tiny = chart;  // below a pixel wide: no element
    tiny.anchor.width = 0.5f;
    b.sheet().charts.write() = {tiny, chart};
    const std::string page = b.page();
    // A chart alone switches the page to the fixed layout.
    EXPECT_NE(page.find(";table-layout:fixed}"), std::string::npos);
    // B2 is the origin: the chart at B3 + (5, 0) sits one row (20 px) down.
    const std::string box = "position:absolute;left:5px;top:20px;width:240px;height:160px";
    // The same chart drawn directly, with the position the page should give it, is what the page
    // must end with before its closing tags.
    const std::optional<std::string> svg = chart_svg(b.wb, 0, chart, box);
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->starts_with(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"160\" viewBox=\"0 "
        "0 240 160\" font-family=\"Helvetica,Arial,sans-serif\" style=\"" +
        box + "\">"))
        << *svg;
    // The columns are drawn in the series' colour.
    EXPECT_NE(svg->find("fill=\"#123456\""), std::string::npos) << *svg;
    EXPECT_TRUE(page.ends_with("</table>" + *svg + "</div></body></html>")) << page;
    // The first and the last "<svg" are the same one, so the page holds a single drawing and the
    // tiny chart, listed first, left nothing.
    EXPECT_EQ(page.find("<svg"), page.rfind("<svg"));
    EXPECT_FALSE(chart_svg(b.wb, 0, tiny, box));
}

TEST(HtmlTable, InlineStylesAndBreaks) {
    HtmlExportBook b;
    b.text(0, 0, "a<b\r\nc\nd");
    auto t = write_html_table(b.wb, 0, RangeRef{{0, 0}, {0, 0}}, "x");
    ASSERT_TRUE(t);
    // The styles sit on the elements themselves, as this table comes without a page head. "\r\n"
    // counts as one line break and gives one <br>, just as "\n" does. The last argument, "x",
    // doesn't appear in the table.
    EXPECT_EQ(
        *t,
        "<table style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;"
        "font-size:11pt\"><tr><td style=\"border:1px solid #d4d4d4;padding:2px 4px;"
        "white-space:pre-wrap;text-align:left;\">a&lt;b<br>c<br>d</td></tr></table>");
}

TEST(HtmlTable, MergeCutToRangeAndHiddenRows) {
    HtmlExportBook b;
    b.text(0, 0, "top");
    b.sheet().merges.write().push_back(RangeRef{{0, 0}, {3, 2}});
    b.sheet().rows.write()[0].hidden = true;
    // Copy A1:B3: the merge cuts to A1:B3; row 1 is hidden, so A2 carries it.
    auto t = write_html_table(b.wb, 0, RangeRef{{0, 0}, {2, 1}}, "");
    ASSERT_TRUE(t);
    // The merge A1:C4 cut to A1:B3 would span three rows; without the hidden one it spans two. The
    // cell that now carries it is empty, because "top" belongs to the hidden A1.
    EXPECT_NE(t->find("<tr><td style=\"border:1px solid #d4d4d4;padding:2px 4px;"
                      "white-space:pre-wrap;text-align:left;\" rowspan=\"2\" colspan=\"2\"></td>"
                      "</tr><tr></tr></table>"),
              std::string::npos)
        << *t;
}

TEST(HtmlTable, Limits) {
    HtmlExportBook b;
    EXPECT_FALSE(write_html_table(b.wb, 0, RangeRef{{0, 0}, {100, 99}}, ""));  // 10,100 cells
    // 100 × 100 is exactly 10,000 cells and passes, while the 101 × 100 above is refused.
    EXPECT_TRUE(write_html_table(b.wb, 0, RangeRef{{0, 0}, {99, 99}}, ""));
    // The last argument counts against the size limit too: one byte over it is refused even for a
    // single empty cell.
    EXPECT_FALSE(write_html_table(b.wb, 0, RangeRef{{0, 0}, {0, 0}},
                                  std::string(kHtmlTableMaxBytes + 1, 'x')));
    EXPECT_FALSE(write_html_table(b.wb, 3, RangeRef{{0, 0}, {0, 0}}, ""));
    // The text alone fills the limit exactly, so the markup around it takes the table over.
    b.text(0, 0, std::string(kHtmlTableMaxBytes, 'x'));
    EXPECT_FALSE(write_html_table(b.wb, 0, RangeRef{{0, 0}, {0, 0}}, ""));
}

}  // namespace
}  // namespace calvix::engine
