// ui/grid/popup_close.h — when one of the grid's own popup windows (the
// filter drop-down, the validation list) closes without a choice: on Escape,
// when the program window loses the focus, or on a press outside the popup
// once it was already open before this frame (so the press that opened it
// does not close it again).
#pragma once

#include "ui/grid_cell/cell_painter.h"

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

// The toolkit window being drawn, as a screen rectangle.
ScreenRect current_window_area();

// Whether the popup drawn this frame at `area` closes; `hovered` says the
// pointer was over it or its child windows.
bool popup_dismissed(toolkit::Context& context, const ScreenRect& area, bool hovered,
                     bool already_open);

}  // namespace calvix::ui::grid
