// ui/grid_cell/tests/icon_set_icon_test.cpp — icon-set icons: band
// colours, arrow directions, rating bars and discs.
#include "ui/grid_cell/icon_set_icon.h"

#include <gtest/gtest.h>

#include "ui/grid_cell/tests/paint_list.h"

namespace calvix::ui::grid {
namespace {

using testing::PaintList;

// Paints icons into a draw list and reads the shapes back from its vertices and colours. The set's
// name chooses the shape and the icon count, and the count and index choose the colour. The square
// has whole-number edges and centre and the list is not anti-aliased, so a filled triangle is
// exactly three vertices and its tip can be compared without a tolerance.
constexpr ScreenRect kSquare{0, 0, 12, 12};  // centre (6, 6), half side 6

TEST(IconSetIcon, BandColours) {
    // Index 0 is red and the last index green; an index past the end is grey. The pair 5, 1 lies a
    // quarter of the way from red to green: its red part is 209 − 163 / 4 = 168.25, cut to 0xA8.
    const struct {
        std::size_t count, index;
        std::uint32_t rgb;
    } cases[] = {
        {3, 0, 0xD13B2F}, {3, 1, 0xF2B82E}, {3, 2, 0x2E9E4F}, {3, 3, 0xA0A0A0},
        {5, 1, 0xA85337}, {5, 4, 0x2E9E4F}, {4, 0, 0xD13B2F}, {4, 3, 0x2E9E4F},
    };
    for (const auto& c : cases)
        EXPECT_EQ(icon_set_color(c.count, c.index), opaque_hex(c.rgb)) << c.count << "/" << c.index;
}

// Which way a filled triangle points, from its three vertices.
enum class Points { Up, Down, Right, Other };
// The tip is the vertex that lies both on an edge of the bounds and on the square's centre line at
// 6. Exact comparison works because the bounds are copied from the vertices. The y axis grows
// downwards, so y0 is the top.
Points direction(const PaintList& p) {
    if (p.vertices() != 3) return Points::Other;
    const ScreenRect b = p.bounds();
    for (int i = 0; i < 3; ++i) {
        const ImVec2 v = p.vertex(i);
        if (v.y == b.y0 && v.x == 6) return Points::Up;
        if (v.y == b.y1 && v.x == 6) return Points::Down;
        if (v.x == b.x1 && v.y == 6) return Points::Right;
    }
    return Points::Other;
}

TEST(IconSetIcon, ArrowsPointByBand) {
    const struct {
        const char* name;
        std::size_t index;
        Points points;
        std::uint32_t rgb;
    } cases[] = {
        {"3Arrows", 2, Points::Up, 0x2E9E4F},   {"3Arrows", 1, Points::Right, 0xF2B82E},
        {"3Arrows", 0, Points::Down, 0xD13B2F}, {"5ArrowsGray", 1, Points::Right, 0xA85337},
        {"5Arrows", 4, Points::Up, 0x2E9E4F},   {"3ARROWS", 2, Points::Up, 0x2E9E4F},
    };
    for (const auto& c : cases) {
        PaintList p;
        paint_icon_set_icon(p.painter(), kSquare, c.name, c.index);
        EXPECT_EQ(direction(p), c.points) << c.name << " " << c.index;
        // Stops before color(0) would read an empty buffer.
        ASSERT_GT(p.vertices(), 0);
        EXPECT_EQ(p.color(0), opaque_hex(c.rgb)) << c.name << " " << c.index;
    }
}

TEST(IconSetIcon, QuartersFillABlueBarInsideAGreyRing) {
    const auto bar_height = [](std::size_t index) {
        PaintList p;
        paint_icon_set_icon(p.painter(), kSquare, "5Quarters", index);
        float height = 0;
        for (int i = 0; i < p.vertices(); ++i) {
            if (p.color(i) == opaque_hex(0x2B7CD3)) {
                // Vertices from the first blue one to the end belong to the bar, so the ring does
                // not enlarge the height. With no blue vertex the height stays 0.
                const ScreenRect b = p.bounds(i);
                height = b.height();
                break;
            }
            EXPECT_EQ(p.color(i), opaque_hex(0xA0A0A0));  // the ring comes first
        }
        return height;
    };
    EXPECT_EQ(bar_height(0), 0);          // the ring alone
    // Index 2 of 0 to 4 fills 2 / 4 of the 8 available pixels.
    EXPECT_NEAR(bar_height(2), 4, 1e-4);  // half of 12 − 4
    EXPECT_NEAR(bar_height(4), 8, 1e-4);
}

TEST(IconSetIcon, OtherSetsDrawDiscs) {
    const struct {
        const char* name;
        std::size_t index;
        std::uint32_t rgb;
    } cases[] = {
        {"3TrafficLights1", 1, 0xF2B82E},
        {"3TrafficLights1", 5, 0xA0A0A0},
        {"Symbols", 2, 0x2E9E4F},  // no leading digit: three icons
        {"7Flags", 4, 0x2E9E4F},   // a 7 counts as five icons
        {"", 0, 0xD13B2F},
    };
    for (const auto& c : cases) {
        PaintList p;
        paint_icon_set_icon(p.painter(), kSquare, c.name, c.index);
        ASSERT_GT(p.vertices(), 2);
        EXPECT_EQ(p.color(0), opaque_hex(c.rgb)) << c.name;
        const ScreenRect b = p.bounds();
        EXPECT_NEAR(b.width(), 11, 1e-3) << c.name;  // radius 6 − 0.5
    }
}

}  // namespace
}  // namespace calvix::ui::grid
