// apps/calvix/tests/journey_ribbon_looks_test.cpp — journeys that look at
// the ribbon as drawn: a colour menu keeps its swatches inside its frame,
// and the Page Layout tab's Sheet Options columns stand level.
// What is seen is read from screenshots at the places the program reports.
#if CALVIX_TEST_X11
#include <algorithm>
#include <optional>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

using testing::ink_in;
using testing::pixel;
using testing::Rect;
using testing::Rgb;

class RibbonLooksJourney : public testing::Journey {
  protected:
    // The box of the pixels of exactly `hex` below the line `top`, or none.
    static std::optional<Rect> colour_box(const testing::Image& shot, unsigned hex, float top) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1, y1 = -1;
        for (float y = top; y < static_cast<float>(shot.height); y += 1)
            for (float x = 0; x < static_cast<float>(shot.width); x += 1)
                if (pixel(shot, x, y).hex() == hex) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        if (x1 < 0) return std::nullopt;
        return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // The first row of ink in [x, x + width) between `from` and `to`.
    static std::optional<float> first_ink_row(const testing::Image& shot, float x, float width,
                                              float from, float to) {
        for (float y = from; y < to; y += 1)
            if (ink_in(shot, x, y, x + width, y + 1)) return y;
        return std::nullopt;
    }
};

// Home ▸ Fill Color's arrow: the menu's first standard colour (#C00000)
// stands inside the menu's padding, not against its frame: left of the
// swatch lie as many pixels of the menu's own background as between two
// swatches and more.
TEST_F(RibbonLooksJourney, ColourMenuKeepsItsSwatchesClearOfItsFrame) {
    ASSERT_TRUE(begin());
    const auto arrow = wait_widget("ribbon:Fill Color");
    ASSERT_TRUE(arrow);
    ASSERT_TRUE(click("ribbon:Fill Color"));
    next_frame();
    keep_screenshot("fill-color-menu");
    const testing::Image shot = screenshot();
    const auto swatch = colour_box(shot, 0xC00000, arrow->y + arrow->height + 4);
    ASSERT_TRUE(swatch) << "no #C00000 swatch under the Fill Color button";
    const float y = swatch->mid_y();
    // The gap after the swatch, before the next standard colour, is the
    // menu's background.
    const Rgb background = pixel(shot, swatch->x + swatch->width, y);
    ASSERT_NE(background.hex(), 0xFF0000u) << "the swatches touch";
    int clear = 0;
    for (float x = swatch->x - 1; x >= 0 && pixel(shot, x, y).hex() == background.hex(); x -= 1)
        ++clear;
    EXPECT_GE(clear, 4) << "the first swatch stands against the menu's frame";
}

// Page Layout: the Gridlines and Headings columns of the Sheet Options
// start on one line: their headings' ink begins on the same row and their
// View boxes stand at the same height.
TEST_F(RibbonLooksJourney, SheetOptionsColumnsStandLevel) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Page Layout"));
    const auto gridlines = wait_widget("ribbon:view.gridlines");
    const auto headings = wait_widget("ribbon:view.headings");
    ASSERT_TRUE(gridlines && headings);
    EXPECT_EQ(gridlines->y, headings->y);
    keep_screenshot("sheet-options");
    const testing::Image shot = screenshot();
    const float top = std::min(gridlines->y, headings->y);
    const auto a = first_ink_row(shot, gridlines->x, 40, top - 24, top);
    const auto b = first_ink_row(shot, headings->x, 40, top - 24, top);
    ASSERT_TRUE(a && b) << "a heading above its boxes is missing";
    EXPECT_EQ(*a, *b) << "the Headings heading stands lower than the Gridlines one";
}

}  // namespace
}  // namespace calvix::app
#endif
