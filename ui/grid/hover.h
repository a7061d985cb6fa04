// ui/grid/hover.h — the pointer over the grid: the hovered cell, the
// cursor for where it is, and the tips of the freeze handles and the fill
// handle.
#pragma once

#include "engine/selection.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

inline constexpr const char* kFreezeColumnsTip = "Drag to freeze columns";
inline constexpr const char* kFreezeRowsTip = "Drag to freeze rows";
inline constexpr const char* kFillHandleTip =
    "Drag to fill cells. Drag from inside a cell to select a range.";

// `hovered`: the pointer is over the grid rectangle this frame.
void grid_hover(const GridContext& grid, toolkit::Context& context, const GridGeometry& geometry,
                const model::Sheet& sheet, const engine::Selection& selection, bool hovered);

}  // namespace calvix::ui::grid
