// ui/grid/interact/selection_overlay.h — what is painted over a pane's
// cells: the tint of the selected ranges with the active cell left clear,
// the frame of the current range with its fill handle, the coloured boxes
// of the references of a formula being edited, the previews of a fill, a
// cell move or a column move while the pointer drags, and the marquee
// around copied cells. It only paints.
#pragma once

#include <imgui.h>

#include <array>
#include <span>
#include <vector>

#include "core/cell_ref.h"
#include "engine/selection.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui {
struct GridContext;
namespace theme {
struct Palette;
}
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// The input of one pane's overlay.
struct OverlayPane {
    ImDrawList& painter;
    const GridGeometry& geometry;
    const model::Sheet& sheet;
    const engine::Selection& selection;
    const theme::Palette& palette;
    const GridContext& grid;
    // The current range's rectangle as the glide shows it this frame.
    ScreenRect current_rect;
    std::uint32_t first_row = 0, last_row = 0;
    std::uint32_t first_col = 0, last_col = 0;
    // For the marquee's next step; none paints it standing still.
    toolkit::Context* context = nullptr;
};

void paint_selection_overlay(const OverlayPane& pane);

// The rectangles to tint: every visible range's rectangle less the active
// cell's area, cut into bands around it; only finite, non-empty ones.
std::vector<ScreenRect> selection_fill_rects(std::span<const ScreenRect> range_rects,
                                             const ScreenRect& active_area);

// The four 2-point bars of the selection frame around `current`, cut to
// the clip grown by 4 points; empty ones dropped.
std::vector<ScreenRect> frame_bars(const ScreenRect& current, const ScreenRect& clip);

// The rectangle of the current range for this frame: the glide's, updated
// once per frame (the first pane to ask updates it).
ScreenRect glided_current_rect(const GridContext& grid, toolkit::Context* context,
                               const GridGeometry& geometry, const model::Sheet& sheet,
                               const engine::Selection& selection);

}  // namespace calvix::ui::grid
