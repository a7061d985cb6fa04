// formats/xlsx/write/tests/ink_shape_writer_test.cpp — ink strokes written as custom
// geometry and read back; the forms the reader declines.
#include "formats/xlsx/write/ink_shape_writer.h"

#include <gtest/gtest.h>

#include "formats/xlsx/drawing/ink_shape_reader.h"
#include "formats/xlsx/tests/xml_fixture.h"
#include "formats/xlsx/write/tests/write_test_support.h"

namespace calvix::xlsx {
namespace {

const model::Theme kInkTheme = model::Theme::default_theme();

// Builds a stroke the way the model holds one: the points as "x,y;x,y" text, the ink colour in the
// line, and the pen width in the red byte of the fill, so pen 3 is the fill 0x030000.
model::Shape ink_stroke(std::string points, std::uint32_t pen, float w = 20, float h = 8) {
    model::Shape s;
    s.kind = model::ShapeKind::Ink;
    s.text = model::SharedText(points);
    s.line = model::Color::rgb(0x1F77B4);
    s.fill = model::Color::rgb(pen << 16);
    s.anchor.width = w;
    s.anchor.height = h;
    return s;
}

std::string ink_written(const model::Shape& s) {
    const auto text = write_ink_shape(s, kInkTheme, 7);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

// The fragment uses the xdr and a prefixes without declaring them, so it is wrapped in a root that
// does, and the root's first child is handed to the reader.
std::optional<model::Shape> ink_reread(const std::string& text, const model::Anchor& anchor) {
    return read_ink_shape(
        testing::tree("<xdr:wsDr xmlns:xdr='x' xmlns:a='a'>" + text + "</xdr:wsDr>")
            .children.front(),
        anchor);
}

TEST(InkShape, WrittenAndReadBack) {
    // Lengths are written at 9525 units a pixel: the 20 by 8 box gives 190500 by 76200, the point
    // 10,4 gives 95250,38100, and pen 3 gives a line of 28575.
    const model::Shape s = ink_stroke("0,0;10,4", 3);
    const std::string text = ink_written(s);
    EXPECT_EQ(testing::xml_wellformedness_error("<r xmlns:xdr='x' xmlns:a='a'>" + text + "</r>"),
              std::nullopt);
    EXPECT_NE(text.find("<xdr:cNvPr id=\"7\" name=\"Ink 7\"/>"), std::string::npos);
    EXPECT_NE(text.find("<a:path w=\"190500\" h=\"76200\" fill=\"none\"><a:moveTo><a:pt x=\"0\" "
                        "y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"95250\" y=\"38100\"/></a:lnTo>"),
              std::string::npos);
    EXPECT_NE(text.find("<a:ln w=\"28575\" cap=\"flat\"><a:solidFill><a:srgbClr val=\"1F77B4\">"
                        "</a:srgbClr>"),
              std::string::npos);
    const auto back = ink_reread(text, s.anchor);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    // Half a pixel does not survive exactly: 10.5 times 9525 is 100012.5, written as the whole
    // number 100013, which reads back as 10.500052.
    const auto half = ink_reread(ink_written(ink_stroke("10.5,0;0,0", 3)), s.anchor);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->text.view(), "10.500052,0;0,0");
}

// The pen width also decides the look: 9 is written with 45% alpha as a highlighter, 8 is opaque.
// Width 0 still gives a one-pixel line of 9525, a theme colour in the fill, which carries no
// width, gives two pixels (19050), and 41 is refused.
TEST(InkShape, PenWidthsAndHighlighter) {
    EXPECT_NE(ink_written(ink_stroke("0,0;1,1", 9))
                  .find("w=\"85725\" cap=\"flat\"><a:solidFill><a:srgbClr "
                        "val=\"1F77B4\"><a:alpha val=\"45000\"/>"),
              std::string::npos);
    EXPECT_EQ(ink_written(ink_stroke("0,0;1,1", 8)).find("alpha"), std::string::npos);
    EXPECT_NE(ink_written(ink_stroke("0,0;1,1", 0)).find("<a:ln w=\"9525\""), std::string::npos);
    model::Shape themed = ink_stroke("0,0;1,1", 3);
    themed.fill = model::Color::theme(4);
    EXPECT_NE(ink_written(themed).find("<a:ln w=\"19050\""), std::string::npos);
    EXPECT_FALSE(write_ink_shape(ink_stroke("0,0;1,1", 41), kInkTheme, 2));
    const model::Shape highlighter = ink_stroke("0,0;1,1", 12);
    EXPECT_EQ(ink_reread(ink_written(highlighter), highlighter.anchor), highlighter);
}

// The point text is taken strictly: a trailing semicolon, a space, a single point or a non-number
// refuses the whole stroke. So do an automatic line colour, a box of zero width and a shape of
// another kind.
TEST(InkShape, StrokesThatAreNotWritten) {
    for (const char* points : {"0,0;1,1;", "0,0", "0,0;1, 1", "", "0,0;x,1", "0,0;1e8,1"}) {
        EXPECT_FALSE(write_ink_shape(ink_stroke(points, 2), kInkTheme, 2)) << points;
    }
    model::Shape automatic = ink_stroke("0,0;1,1", 2);
    automatic.line = model::Color::automatic();
    EXPECT_FALSE(write_ink_shape(automatic, kInkTheme, 2));
    EXPECT_FALSE(write_ink_shape(ink_stroke("0,0;1,1", 2, 0, 8), kInkTheme, 2));
    model::Shape not_ink = ink_stroke("0,0;1,1", 2);
    not_ink.kind = model::ShapeKind::Line;
    EXPECT_FALSE(write_ink_shape(not_ink, kInkTheme, 2));
}

TEST(InkShape, FormsTheReaderDeclines) {
    const model::Shape s = ink_stroke("0,0;10,4", 2);
    const std::string text = ink_written(s);
    // Makes one edit to a good stroke, so each case differs from readable text in a single place.
    // A marker that is no longer in the writer's output is reported here, since the case would
    // otherwise test unedited text.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string t = text;
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    const std::string cases[] = {
        replaced(" cap=\"flat\"", ""),
        replaced("cap=\"flat\"", "cap=\"rnd\""),
        replaced("</a:path></a:pathLst>",
                 "</a:path><a:path w=\"1\" h=\"1\" fill=\"none\"/></a:pathLst>"),
        replaced("<a:custGeom>", "<a:prstGeom prst=\"rect\"/><a:custGeom>"),
        replaced("<a:off x=\"0\"", "<a:off x=\"5\""),
        replaced("cx=\"190500\"", "cx=\"209550\""),
        replaced("val=\"1F77B4\">", "val=\"1F77B4\"><a:alpha val=\"50000\"/>"),
        replaced("<xdr:cNvSpPr/>", "<xdr:cNvSpPr txBox=\"1\"/>"),
    };
    for (const std::string& c : cases) EXPECT_FALSE(ink_reread(c, s.anchor)) << c;
    // The unedited text must still read, which shows that each refusal above comes from its edit.
    EXPECT_TRUE(ink_reread(text, s.anchor));
}

}  // namespace
}  // namespace calvix::xlsx
