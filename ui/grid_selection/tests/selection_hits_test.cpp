// The fill handle and selection border hit tests and the row autofit command.
#include "ui/grid_selection/selection_hits.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/limits.h"

namespace calvix::ui::grid {
namespace {

// Pins down the edges of the hit tests by probing points just inside and just outside them, and
// checks which command parameters a row autofit gets for a given selection. The hit tests need
// both a rectangle that contains the point and a clip that does. This pane is a clip large enough
// that the rectangle alone decides.
const ScreenRect kPane{0, 0, 1000, 1000};

TEST(SelectionHits, FillHandleIsInclusiveAndNeedsAClip) {
    SelectionHitAreas a;
    // A 9 by 9 square around (100, 200); both corners count as hits, while x = 104.6 is just past
    // the right edge.
    a.fill_handle_rect = {95.5f, 195.5f, 104.5f, 204.5f};
    a.fill_handle_clips = {kPane};
    EXPECT_TRUE(fill_handle_hit(a, 95.5f, 195.5f));
    EXPECT_TRUE(fill_handle_hit(a, 104.5f, 204.5f));
    EXPECT_FALSE(fill_handle_hit(a, 104.6f, 200));
    // The corner cell lies under the frozen panes: outside every clip.
    a.fill_handle_clips = {ScreenRect{0, 300, 1000, 1000}};
    EXPECT_FALSE(fill_handle_hit(a, 100, 200));
    a.fill_handle_clips.clear();
    EXPECT_FALSE(fill_handle_hit(a, 100, 200));
}

TEST(SelectionHits, BorderBandIsSixPointsWide) {
    SelectionHitAreas a;
    a.selection_rect = {100, 100, 300, 200};  // right edge at x = 300
    a.selection_clips = {kPane};
    struct Case {
        float x, y;
        bool hit;
    };
    // The band reaches 3 points to either side of the edge at 300, inner limit excluded: 297
    // misses, 303 hits, 303.1 misses. (97, 203) is the outer corner, 3 points out both ways.
    for (const Case& c : {Case{302, 150, true}, Case{297, 150, false}, Case{303, 150, true},
                          Case{303.1f, 150, false}, Case{200, 150, false}, Case{200, 98, true},
                          Case{97, 203, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(selection_border_hit(a, c.x, c.y), c.hit);
    }
    // A column 4 points wide: the whole grown rectangle is border.
    a.selection_rect = {100, 100, 104, 200};
    // Taking 3 points off both sides of 100 to 104 leaves no interior, so 97 through 107 all hit.
    for (float x = 97; x <= 107; x += 1) EXPECT_TRUE(selection_border_hit(a, x, 150)) << x;
    a.selection_clips = {ScreenRect{0, 0, 50, 50}};
    EXPECT_FALSE(selection_border_hit(a, 100, 150));
}

TEST(SelectionHits, RowAutofitCommand) {
    const RangeRef rows{CellRef{4, 0}, CellRef{8, kLastCol}};
    const RangeRef cells{CellRef{4, 1}, CellRef{8, 3}};
    struct Case {
        std::vector<RangeRef> ranges;
        nlohmann::json params;
    };
    // Full-width rows need no parameters; a partial or empty selection falls back to zero-based
    // row 6, written "7:7".
    for (const Case& c : {Case{{rows}, nlohmann::json::object()}, Case{{cells}, {{"rows", "7:7"}}},
                          Case{{}, {{"rows", "7:7"}}}}) {
        const auto [id, params] = autofit_row_height_command(c.ranges, 6);
        EXPECT_EQ(id, "home.autofitRowHeight");
        EXPECT_EQ(params, c.params);
    }
}

}  // namespace
}  // namespace calvix::ui::grid
