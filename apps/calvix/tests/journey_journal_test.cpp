// apps/calvix/tests/journey_journal_test.cpp — a journey that looks at the
// Action Journal as drawn: a line too wide for the dialog brings a
// horizontal scroll bar, and every line stays whole above it.
// What is seen is read from a screenshot of the program.
#if CALVIX_TEST_X11
#include <string>
#include <utility>
#include <vector>

#include "apps/calvix/tests/journey.h"
#include "apps/calvix/tests/screen_pixels.h"

namespace calvix::app {
namespace {

using testing::ink_in;
using testing::Json;

class JournalJourney : public testing::Journey {
  protected:
    // The runs of rows holding ink in [x0, x1) between `from` and `to`, as
    // (first row, height).
    static std::vector<std::pair<float, float>> ink_bands(const testing::Image& shot, float x0,
                                                          float x1, float from, float to) {
        std::vector<std::pair<float, float>> bands;
        bool in = false;
        for (float y = from; y < to; y += 1) {
            const bool ink = ink_in(shot, x0, y, x1, y + 1);
            if (ink && !in) bands.emplace_back(y, 0);
            if (ink) bands.back().second += 1;
            in = ink;
        }
        return bands;
    }
};

// Automate ▸ Action Journal after three entries, one of them wider than the
// dialog: below the title each entry is one band of ink, and the last band
// is as high as the others (the scroll bar under it cuts nothing off).
TEST_F(JournalJourney, EveryLineStaysWholeAboveTheScrollBar) {
    ASSERT_TRUE(begin());
    set("A1", std::string(300, 'x'));
    set("B3", "{1}");
    set("B4", "{2}");
    ASSERT_TRUE(click("tab:Automate"));
    ASSERT_TRUE(click("ribbon:Every command run in this session (replayable)"));
    ASSERT_TRUE(wait_dialog("journal"));
    next_frame();
    keep_screenshot("journal");
    const testing::Image shot = screenshot();
    const Json grid = inspect().value("grid", Json());
    ASSERT_TRUE(grid.is_array() && grid.size() == 4);
    // The dialog stands in the middle of the window; the sheet's only text
    // lies at its left edge, in rows above and beside the dialog.
    const float middle = static_cast<float>(shot.width) / 2;
    const float top = grid[1].get<float>() + 60;
    const auto bands = ink_bands(shot, middle - 240, middle + 240, top,
                                 grid[1].get<float>() + grid[3].get<float>());
    ASSERT_GE(bands.size(), 4u) << "the title and three lines";
    for (std::size_t i = 2; i < bands.size(); ++i)
        EXPECT_NEAR(bands[i].second, bands[1].second, 1) << "line " << i << " is cut off";
}

}  // namespace
}  // namespace calvix::app
#endif
