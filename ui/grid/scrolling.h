// ui/grid/scrolling.h — the grid's scroll offset: its bounds, wheel
// scrolling and scrolling a cell into view. Offsets are sheet pixels from
// the frozen panes' edge, never negative.
#pragma once

#include <functional>
#include <optional>

#include "core/cell_ref.h"
#include "ui/grid/geometry.h"
#include "ui/limits.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

// Screen points one wheel notch scrolls.
inline constexpr float kWheelNotchPoints = 50.0f;

// The wheel turned in this frame, in notches, and whether Ctrl was held
// with it; the frame's wheel events are taken, so nothing else scrolls with
// them.
struct WheelTurn {
    ImVec2 notches{0, 0};
    bool ctrl = false;
};
WheelTurn take_wheel(toolkit::Context& context);

// The room, in screen points, that scrolling a cell into view leaves between
// it and the pane's far edges.
inline constexpr float kIntoViewMargin = 2.0f;

// The greatest offset on each axis for the geometry's frozen panes: the
// last 40 rows and 20 columns may reach the top-left, and a pane too small
// for them still scrolls until the sheet's last row and column show whole.
ImVec2 max_scroll(const GridGeometry& geometry) noexcept;
// The offset kept inside 0 … max_scroll.
ImVec2 clamp_scroll(ImVec2 scroll, const GridGeometry& geometry) noexcept;

// The offset after a wheel turn of (dx, dy) points: Shift turns a purely
// vertical turn horizontal, a right-to-left sheet reverses the horizontal
// direction. Not clamped above.
ImVec2 wheel_scroll(ImVec2 scroll, ImVec2 delta, bool shift, bool right_to_left,
                    float zoom) noexcept;

// The offset that shows `target`: just far enough that the cell lies inside
// the scrolling pane (2 points from its far edges), its left edge first
// when it is wider than the pane; a target in the frozen rows (columns)
// takes the offset back to 0 when the previous active cell lay beyond them.
ImVec2 scroll_into_view(const GridGeometry& geometry, const model::Sheet& sheet, CellRef target,
                        std::optional<CellRef> previous_active) noexcept;

// The clamped offset that shows `target`, from the geometry `at` builds for
// an offset. A far jump changes the geometry it was measured in (the row
// headings widen for longer numbers, and far positions are coarse in
// floats), so the offset is measured again where the first one lands.
ImVec2 reveal_scroll(const std::function<GridGeometry(ImVec2 scroll)>& at,
                     const model::Sheet& sheet, CellRef target,
                     std::optional<CellRef> previous_active, ImVec2 scroll);

}  // namespace calvix::ui::grid
