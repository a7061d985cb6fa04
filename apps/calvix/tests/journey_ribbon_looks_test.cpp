// apps/calvix/tests/journey_ribbon_looks_test.cpp — journeys that look at
// the ribbon as drawn: a colour menu keeps its swatches inside its frame.
// What is seen is read from screenshots at the places the program reports.
#if CALVIX_TEST_X11
#include <algorithm>
#include <optional>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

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

}  // namespace
}  // namespace calvix::app
#endif
