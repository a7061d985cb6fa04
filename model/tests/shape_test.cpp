// model/tests/shape_test.cpp — the names of shape kinds and text placement,
// and the formatting a shape starts without.
#include "model/objects/shape.h"

#include <gtest/gtest.h>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

TEST(ShapeTest, EnumerationNames) {
    testing::expect_enum_names<ShapeKind>({"Rectangle", "RoundedRectangle", "Ellipse", "Triangle",
                                           "Line", "Arrow", "TextBox", "Icon", "Ink"});
    testing::expect_enum_names<ShapeTextAlign>({"Left", "Center", "Right"});
    testing::expect_enum_names<ShapeTextAnchor>({"Top", "Middle", "Bottom"});
    // "Middle" places text vertically only; "Center" aligns it horizontally only.
    EXPECT_EQ(enum_from_text<ShapeTextAlign>("Middle"), std::nullopt);
    EXPECT_EQ(enum_from_text<ShapeTextAnchor>("Center"), std::nullopt);
}

TEST(ShapeTest, DefaultFormatSetsNothing) {
    const ShapeFormat f;
    EXPECT_FALSE(f.no_line || f.bold || f.italic || f.rtl);
    EXPECT_FALSE(f.font_size || f.font || f.text_color || f.text_outline || f.align || f.anchor);
    // A shape with a format of all defaults differs from one without a format.
    Shape plain;
    Shape formatted;
    formatted.format = ShapeFormat();
    EXPECT_NE(plain, formatted);
}

}  // namespace
}  // namespace calvix::model
