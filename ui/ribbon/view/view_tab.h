// ui/ribbon/view/view_tab.h — the View tab's body: the workbook views, what
// shows around the grid, the zoom, the document windows, and the display
// theme, interface size and interface language of the program.
#pragma once

#include <utility>

namespace calvix::ui {

struct RibbonContext;
struct RibbonControls;
namespace toolkit {
class Context;
}

void view_tab(const RibbonContext& ribbon, toolkit::Context& context, RibbonControls* drawn);

// The grid area's width and height in points as the last frame drew it;
// 1200 × 700 before the grid was ever drawn.
std::pair<double, double> grid_view_size(const RibbonContext& ribbon);

}  // namespace calvix::ui
