// Tiled document windows.
#include "ui/widgets/tile_rects.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

TEST(TileRects, OneFourAndFiveWindows) {
    const TileRect area{10, 20, 600, 400};
    EXPECT_EQ(tile_rects(area, 1), (std::vector<TileRect>{area}));
    EXPECT_EQ(
        tile_rects(area, 4),
        (std::vector<TileRect>{
            {10, 20, 300, 200}, {310, 20, 300, 200}, {10, 220, 300, 200}, {310, 220, 300, 200}}));
    // Three columns in two rows; the last row's two windows share the width.
    EXPECT_EQ(tile_rects(area, 5), (std::vector<TileRect>{{10, 20, 200, 200},
                                                          {210, 20, 200, 200},
                                                          {410, 20, 200, 200},
                                                          {10, 220, 300, 200},
                                                          {310, 220, 300, 200}}));
    EXPECT_TRUE(tile_rects(area, 0).empty());
}

}  // namespace
}  // namespace calvix::ui
