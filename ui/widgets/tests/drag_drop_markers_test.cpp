// The drop marker's place in a reorderable list and the drag ghost's box.
#include "ui/widgets/drag_drop_markers.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/widgets/bar_text.h"
#include "ui/widgets/tests/widget_frame.h"

namespace calvix::ui::test {
namespace {

TEST(DragDropMarkers, TheMarkerStandsAboveTheFirstItemWhoseCentreIsNotAboveThePointer) {
    const ItemRect list{{10, 100}, {210, 400}};
    // Items 20 high from y = 110, 4 apart: centres 120, 144, 168.
    const std::vector<ItemRect> items = {
        {{10, 110}, {210, 130}}, {{10, 134}, {210, 154}}, {{10, 158}, {210, 178}}};
    struct Case {
        float pointer_y;
        std::size_t index;
        float y;
    };
    const Case cases[] = {
        {0, 0, 108},      {119.9f, 0, 108}, {120, 0, 108},  // exactly on a centre: above it
        {120.1f, 1, 132}, {150, 2, 156},    {168.5f, 3, 180}, {1e6f, 3, 180},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drop_index(items, c.pointer_y), c.index) << c.pointer_y;
        EXPECT_EQ(drop_marker_y(list, items, c.pointer_y), c.y) << c.pointer_y;
    }
    EXPECT_EQ(drop_marker_y(list, {}, 250), 104);
}

TEST(DragDropMarkers, BothPaintAboveEveryWindowAndTheGhostBoxHugsItsLabel) {
    WidgetFrame f;
    const ItemRect list{{10, 100}, {210, 400}};
    const std::vector<ItemRect> items = {{{10, 110}, {210, 130}}};
    ImDrawList* top = nullptr;
    ImVec2 ghost_min, ghost_max;
    f.draw = [&] {
        top = ImGui::GetForegroundDrawList();
        paint_drop_marker(f.context, list, items, 200);
        const int before = top->VtxBuffer.Size;
        paint_drag_ghost(f.context, "Step 3", ImVec2(300, 50));
        // The box's fill is the first shape of the ghost.
        ghost_min = top->VtxBuffer[before].pos;
        ghost_max = ghost_min;
        for (int i = before; i < top->VtxBuffer.Size; ++i) {
            ghost_min = ImMin(ghost_min, top->VtxBuffer[i].pos);
            ghost_max = ImMax(ghost_max, top->VtxBuffer[i].pos);
        }
    };
    f.frame();
    const ImVec2 text = text_size(family_font("ui", 12.0f), "Step 3");
    // The outline's anti-aliased fringe reaches a pixel outside the box, and
    // where exactly comes from an approximate reciprocal square root whose
    // last bits differ between processors: half a pixel more keeps the check
    // about the box, not the processor.
    constexpr double kFringe = 1.5;
    EXPECT_NEAR(ghost_min.x, 312, kFringe);
    EXPECT_NEAR(ghost_min.y, 58, kFringe);
    EXPECT_NEAR(ghost_max.x, 312 + text.x + 12, kFringe);
    EXPECT_NEAR(ghost_max.y, 58 + text.y + 6, kFringe);
}

}  // namespace
}  // namespace calvix::ui::test
