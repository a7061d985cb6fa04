// model/tests/anchor_test.cpp — an anchored object's rectangle follows the
// sheet's geometry; the names of the anchor modes.
#include "model/objects/anchor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/tests/enum_names_check.h"

namespace calvix::model {
namespace {

// A small stand-in for a sheet's geometry: column widths and row heights in
// pixels, hidden lines measuring 0.
struct Geometry {
    std::vector<double> widths;
    std::vector<double> heights;

    static double before(const std::vector<double>& sizes, std::uint32_t i) {
        double sum = 0;
        for (std::uint32_t k = 0; k < i; ++k) sum += k < sizes.size() ? sizes[k] : 20.0;
        return sum;
    }
    double col_left(std::uint32_t c) const { return before(widths, c); }
    double row_top(std::uint32_t r) const { return before(heights, r); }
};
static_assert(SheetGeometry<Geometry>);

TEST(AnchorTest, ModeNames) {
    testing::expect_enum_names<AnchorMode>({"MoveAndSize", "MoveOnly", "Absolute"});
}

TEST(AnchorTest, RectangleStartsFromTheCellCorner) {
    const Anchor at_b3{CellRef{2, 1}, 10, 5, 120, 80, AnchorMode::MoveAndSize};  // B3
    Geometry sheet{{64, 70, 64}, {20, 20, 20}};
    EXPECT_EQ(at_b3.rect(sheet), (AnchorRect{64 + 10, 40 + 5, 120, 80}));

    // Hiding column A moves the object left by column A's width.
    sheet.widths[0] = 0;
    EXPECT_EQ(at_b3.rect(sheet), (AnchorRect{10, 45, 120, 80}));

    // A taller row 1 pushes it down; rows below it do not matter.
    sheet.heights[0] = 50;
    sheet.heights[2] = 300;
    EXPECT_EQ(at_b3.rect(sheet), (AnchorRect{10, 75, 120, 80}));

    // At A1 the offsets are the position itself.
    const Anchor at_a1{CellRef{0, 0}, 3.5f, 0.25f, 1, 1, AnchorMode::Absolute};
    EXPECT_EQ(at_a1.rect(sheet), (AnchorRect{3.5, 0.25, 1, 1}));
}

}  // namespace
}  // namespace calvix::model
