// formats/xlsx/write/tests/drawing_part_writer_test.cpp — the drawing part's text:
// names and ids by position, chartex frames behind their fallback, shape
// lines, paragraphs and run attributes.
#include "formats/xlsx/write/drawing_part_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx {
namespace {

// Theme colours in these tests are resolved against this one default theme; the line test below
// counts on its theme(4) being 156082.
const model::Theme kTheme = model::Theme::default_theme();

// Writes a drawing of one shape and returns the whole part's text. The item's kind is left at its
// default, so these tests rely on a default DrawingItem being written as a shape. The item holds a
// plain pointer, so the shape must live until the call returns.
std::string shape_text(const model::Shape& shape) {
    model::Sheet sheet("S");
    DrawingItem item;
    item.shape = &shape;
    return write_drawing_part(sheet, kTheme, {item});
}

TEST(DrawingPartWriter, EmptyListIsTheHeadAndTheEnd) {
    const std::string text = write_drawing_part(model::Sheet("S"), kTheme, {});
    // The quote and bracket close the root's start tag, so the end tag must follow at once with
    // nothing between them.
    EXPECT_TRUE(text.ends_with("\"></xdr:wsDr>"));
    // 353 is the length of the head in bytes. With the 11 characters of the end tag the whole text
    // is 364, so a namespace added to the head or a changed space fails here.
    EXPECT_EQ(text.size(), 353 + std::string_view("</xdr:wsDr>").size());
}

// One count runs through the items whatever their kind: the name takes the position from 1 and the
// id is one more. The shape in fifth place is therefore "Shape 5" with id 6, not "Shape 1".
TEST(DrawingPartWriter, NamesAndIdsByPositionAndChartexFrames) {
    model::Image picture;
    // Quotes in the alt text would end the descr attribute early, so they must come out as &quot;.
    picture.alt = "say \"hi\"";
    model::Chart column, funnel, treemap;
    funnel.kind = model::ChartKind::Funnel;
    treemap.kind = model::ChartKind::Treemap;
    model::Shape shape;
    std::vector<DrawingItem> items(5);
    // An item sets just the pointer that fits its kind, in the order picture, chart, shape,
    // followed by the relationship id its frame refers to.
    items[0] = {DrawingItem::Kind::Picture, &picture, nullptr, nullptr, "rId1"};
    items[1] = {DrawingItem::Kind::Chart, nullptr, &column, nullptr, "rId2"};
    items[2] = {DrawingItem::Kind::Chart, nullptr, &funnel, nullptr, "rId3"};
    items[3] = {DrawingItem::Kind::Chart, nullptr, &treemap, nullptr, "rId4"};
    // A shape is written in full inside the drawing and points to no other part, so its
    // relationship id stays empty.
    items[4] = {DrawingItem::Kind::Shape, nullptr, nullptr, &shape, ""};
    const std::string text = write_drawing_part(model::Sheet("S"), kTheme, items);
    // The searches below look at fragments and would miss an unclosed element; this check covers
    // the text as a whole.
    EXPECT_EQ(testing::xml_wellformedness_error(text), std::nullopt);
    EXPECT_NE(text.find("<xdr:cNvPr id=\"2\" name=\"Picture 1\" descr=\"say &quot;hi&quot;\"/>"),
              std::string::npos);
    EXPECT_NE(text.find("<xdr:cNvPr id=\"3\" name=\"Chart 2\"/>"), std::string::npos);
    EXPECT_NE(text.find("<xdr:cNvPr id=\"6\" name=\"Shape 5\"/>"), std::string::npos);
    EXPECT_NE(text.find("<c:chart r:id=\"rId2\"/>"), std::string::npos);
    // The two chartex kinds do not ask for the same extension: both cx2 and cx1 have to turn up,
    // so writing them all under one prefix would fail. The column chart needs neither and is a
    // plain c:chart.
    EXPECT_NE(text.find("<mc:Choice xmlns:cx2=\"http://schemas.microsoft.com/office/drawing/2015/"
                        "10/21/chartex\" Requires=\"cx2\">"),
              std::string::npos);
    EXPECT_NE(text.find("Requires=\"cx1\">"), std::string::npos);
    // The sentence a program without chartex support shows in place of the chart.
    EXPECT_NE(text.find("This chart type can't be shown by this application."), std::string::npos);
}

TEST(DrawingPartWriter, LinesOfShapes) {
    model::Shape rect;
    // A shape with no line set gets no a:ln element at all, which differs from the explicit
    // a:noFill of a shape whose format turns the line off.
    EXPECT_EQ(shape_text(rect).find("<a:ln"), std::string::npos);
    model::Shape arrow;
    arrow.kind = model::ShapeKind::Arrow;
    // An arrow would be invisible without a line, so one with no colour set still gets a black
    // line of 9525 EMU, which is 0.75 pt, and its head is a tailEnd on that line.
    EXPECT_NE(shape_text(arrow).find("<a:ln w=\"9525\"><a:solidFill><a:srgbClr "
                                     "val=\"000000\"/></a:solidFill><a:tailEnd "
                                     "type=\"triangle\"/></a:ln>"),
              std::string::npos);
    // Theme colours are written as the RGB they resolve to, not as references to the theme:
    // theme(4) becomes 156082, and theme(12) becomes black.
    model::Shape themed;
    themed.fill = model::Color::theme(12);
    themed.line = model::Color::theme(4);
    const std::string text = shape_text(themed);
    EXPECT_NE(text.find("<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"),
              std::string::npos);
    EXPECT_NE(text.find("<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"156082\"/>"),
              std::string::npos);
    // Starts from the arrow because an arrow gets a line by default. The flag must win over that
    // default, and since a:ln closes right after a:noFill the arrow head goes as well.
    model::Shape no_line = arrow;
    no_line.format = model::ShapeFormat{};
    no_line.format->no_line = true;
    EXPECT_NE(shape_text(no_line).find("<a:ln><a:noFill/></a:ln></xdr:spPr>"), std::string::npos);
}

TEST(DrawingPartWriter, ParagraphsAndRunAttributes) {
    model::Shape box;
    box.kind = model::ShapeKind::TextBox;
    // Line breaks split the text into paragraphs, so this makes three. The empty middle one has no
    // run and carries its attributes in endParaRPr instead, which keeps the font size of the blank
    // line.
    box.text = model::SharedText("a\n\nb");
    model::ShapeFormat format;
    // The sz attribute counts hundredths of a point, so half a point would be 50; it is raised to
    // 100, the least the format allows.
    format.font_size = 0.5f;
    format.italic = true;
    box.format = format;
    const std::string text = shape_text(box);
    EXPECT_NE(text.find("<a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"t\"/><a:lstStyle/><a:p>"
                        "<a:r><a:rPr lang=\"en-US\" sz=\"100\" i=\"1\"/><a:t>a</a:t></a:r></a:p>"
                        "<a:p><a:endParaRPr lang=\"en-US\" sz=\"100\" i=\"1\"/></a:p><a:p><a:r>"),
              std::string::npos)
        << text;
    // A break at the very end still opens one more, empty paragraph.
    box.text = model::SharedText("a\n");
    // A size that is not a number has no text form for sz, so the attribute is dropped while the
    // italic mark beside it stays.
    box.format->font_size = std::nanf("");
    const std::string trailing = shape_text(box);
    EXPECT_EQ(trailing.find("sz="), std::string::npos);
    EXPECT_NE(trailing.find("</a:p><a:p><a:endParaRPr lang=\"en-US\" i=\"1\"/></a:p>"),
              std::string::npos);
    // Formatting alone brings no text body; that takes some text.
    model::Shape formatted_but_empty;
    formatted_but_empty.format = format;
    EXPECT_EQ(shape_text(formatted_but_empty).find("txBody"), std::string::npos);
}

// Drawings of up to a few runs of items, of every kind and anchored all
// over a sheet with custom line sizes: written by several threads, the text
// is byte for byte the one a single thread writes, at every run boundary.
TEST(DrawingPartWriter, ThreadsWriteTheTextOneThreadWrites) {
    model::Sheet sheet("S");
    // A row and a column of their own size shift the items placed after them, so a thread that
    // starts in the middle of the list must still reckon positions from the whole sheet.
    sheet.rows.write()[5].size = 40;
    sheet.cols.write()[3].size = 200;
    // The three vectors get their full size here and must not grow later, because the items below
    // keep pointers to their elements. Two of every three elements in each vector go unused.
    std::vector<model::Image> pictures(kDrawingItemsPerRun * 4);
    std::vector<model::Chart> charts(pictures.size());
    std::vector<model::Shape> shapes(pictures.size());
    std::vector<DrawingItem> all;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Rows keep growing while columns cycle from 0 to 8, so anchors fall on both sides of the
        // custom row 5 and the custom column 3.
        const CellRef at{static_cast<std::uint32_t>(i * 3), static_cast<std::uint32_t>(i % 9)};
        switch (i % 3) {
            case 0:
                pictures[i].anchor.cell = at;
                // Widths run from 0 to 49, so some pictures have no width at all.
                pictures[i].anchor.width = static_cast<float>(i % 50);
                pictures[i].alt = "Picture <" + std::to_string(i) + ">";
                all.push_back({DrawingItem::Kind::Picture, &pictures[i], nullptr, nullptr,
                               "rId" + std::to_string(i)});
                break;
            case 1:
                charts[i].anchor.cell = at;
                // Among the charts, i is 1, 4, 7, 10 and so on, and the remainder by 4 is 1 at i =
                // 1, 13, 25: one chart in four is a funnel with its longer chartex frame, so the
                // items differ in length.
                charts[i].kind =
                    i % 4 == 1 ? model::ChartKind::Funnel : model::ChartKind::ColumnClustered;
                all.push_back({DrawingItem::Kind::Chart, nullptr, &charts[i], nullptr,
                               "rId" + std::to_string(i)});
                break;
            default:
                shapes[i].anchor.cell = at;
                shapes[i].text = model::SharedText("Shape " + std::to_string(i));
                all.push_back({DrawingItem::Kind::Shape, nullptr, nullptr, &shapes[i], ""});
                break;
        }
    }
    const std::size_t run = kDrawingItemsPerRun;
    // Counts just below, at and past a run boundary, one with a short last run of 7 items, and one
    // that fills four runs exactly.
    for (const std::size_t count : {run - 1, run, 2 * run - 1, 2 * run, 3 * run + 7, 4 * run}) {
        const std::vector<DrawingItem> items(all.begin(), all.begin() + count);
        const std::string one = write_drawing_part(sheet, kTheme, items, 1);
        // Eight threads are more than the four runs there are at most, so some are left without
        // work.
        for (const unsigned threads : {2u, 3u, 8u})
            ASSERT_EQ(write_drawing_part(sheet, kTheme, items, threads), one)
                << count << " items, " << threads << " threads";
    }
}

}  // namespace
}  // namespace calvix::xlsx
