// Tests of the text operations on legacy VML drawings: shape spans, note
// stripping, shape-id blocks and merging new note shapes into a kept drawing.
#include "formats/xlsx/passthrough/vml_text.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

const std::string kNoteType =
    "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\"><v:path/></v:shapetype>";

std::string note_shape(int n) {
    return "<v:shape id=\"_x0000_s" + std::to_string(n) +
           "\" type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\"/></v:shape>";
}

std::string control_shape(int n) {
    return "<v:shape id=\"_x0000_s" + std::to_string(n) +
           "\" type=\"#_x0000_t201\"><x:ClientData ObjectType=\"Button\"/></v:shape>";
}

std::string drawing(const std::string& idmap, const std::string& body) {
    return "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\"><o:shapelayout><o:idmap v:ext=\"edit\" "
           "data=\"" +
           idmap + "\"/></o:shapelayout>" + body + "</xml>";
}

TEST(VmlText, ShapeSpansSkipShapeTypesAndTakeBothForms) {
    const std::string text = kNoteType + "<v:shape id=\"a\"/>" + control_shape(1025) +
                             "<v:shape\tid=\"b\"><v:fill/></v:shape>";
    const auto spans = vml_shape_spans(text);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(text.substr(spans[0].first, spans[0].second - spans[0].first), "<v:shape id=\"a\"/>");
    EXPECT_EQ(text.substr(spans[1].first, spans[1].second - spans[1].first), control_shape(1025));
    EXPECT_EQ(text.substr(spans[2].second), "");
    // A shape without its end tag ends the list there.
    EXPECT_EQ(vml_shape_spans("<v:shape id=\"x\"><v:fill/>" + control_shape(2)).size(), 1u);
    EXPECT_TRUE(vml_shape_spans("<v:shape").empty());
    // A Unicode space after the name ends it too.
    EXPECT_EQ(vml_shape_spans("<v:shape\u3000id=\"x\"/>").size(), 1u);
}

TEST(VmlText, StrippingNotesKeepsEverythingElse) {
    const std::string layout = "<o:shapelayout><o:idmap data=\"1\"/></o:shapelayout>";
    const std::string text = "<xml>" + layout + kNoteType + note_shape(1025) + control_shape(1026) +
                             note_shape(1027) + "</xml>";
    EXPECT_EQ(strip_note_shapes(text),
              "<xml>" + layout + kNoteType + control_shape(1026) + "</xml>");
    const std::string only_notes = "<xml>" + layout + kNoteType + note_shape(1025) + "</xml>";
    EXPECT_EQ(strip_note_shapes(only_notes), "<xml>" + layout + kNoteType + "</xml>");
}

TEST(VmlText, NumbersAfterMarker) {
    EXPECT_EQ(numbers_after_marker("_x0000_s12 _x0000_s _x0000_s7", "_x0000_s"),
              (std::vector<std::uint64_t>{12, 7}));
    // At most 18 digits are read.
    EXPECT_EQ(numbers_after_marker("_x0000_s1234567890123456789012345", "_x0000_s"),
              (std::vector<std::uint64_t>{123456789012345678u}));
}

TEST(VmlText, LargestShapeBlock) {
    struct Case {
        std::string idmap;
        std::string body;
        std::uint64_t block;
    } cases[] = {
        {"1", control_shape(1025) + control_shape(1026), 1},
        {"1,5", control_shape(1025) + control_shape(1026), 5},
        {"1", control_shape(1025) + control_shape(3073), 3},
        {" +7 , x,, 2", "", 7},
        {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(max_vml_shape_block(drawing(c.idmap, c.body)), c.block) << c.idmap;
    EXPECT_EQ(max_vml_shape_block("<xml></xml>"), 0u);
}

TEST(VmlText, MergingNotesUsesTheNextBlock) {
    const std::string kept = drawing("1", control_shape(1025));
    const std::string generated = drawing("9", kNoteType + note_shape(9217) + note_shape(9218));
    const std::string merged = merge_note_shapes(kept, generated);
    const std::string expected_notes =
        kNoteType +
        "<v:shape id=\"_x0000_s2049\" type=\"#_x0000_t202\"><x:ClientData "
        "ObjectType=\"Note\"/></v:shape><v:shape id=\"_x0000_s2050\" "
        "type=\"#_x0000_t202\"><x:ClientData ObjectType=\"Note\"/></v:shape>";
    EXPECT_EQ(merged, drawing("1,2", control_shape(1025) + expected_notes));
    // The note shape type is not copied again when the kept drawing has it.
    const std::string with_type = drawing("1", kNoteType + control_shape(1025));
    EXPECT_EQ(merge_note_shapes(with_type, generated).find(kNoteType),
              merge_note_shapes(with_type, generated).rfind(kNoteType));
    // Without </xml> the generated drawing stands alone.
    EXPECT_EQ(merge_note_shapes("<xml>" + control_shape(1025), generated), generated);
    // Merging into the drawing read back from that merge (notes stripped,
    // block 2 still listed) gives the same drawing: the list does not grow.
    EXPECT_EQ(merge_note_shapes(strip_note_shapes(merged), generated), merged);
    // A kept drawing without shape ids gets block 1.
    EXPECT_NE(merge_note_shapes(drawing("", ""), generated).find("_x0000_s1025"),
              std::string::npos);
}

}  // namespace
}  // namespace calvix::xlsx
