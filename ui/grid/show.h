// ui/grid/show.h — show_grid: the grid of the active sheet for one frame,
// in the space the main window leaves for it: zoom gestures, wheel
// scrolling, the scroll bounds, scrolling the active cell into view, the
// quadrants' cells, the frozen splits, the headings, the pointer hand-over
// and the vertical scrollbar. The program installs it as the main window's
// grid panel.
#pragma once

namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

void show_grid(const GridContext& grid, toolkit::Context& context);

}  // namespace calvix::ui::grid
