// ui/title_bar/title_drag_area.h — the title bar as the window's handle: a drag
// on it moves the OS window, a double click maximizes or restores it. The
// title bar's own contents are drawn over the same rectangle and keep their
// clicks.
#pragma once

#include "core/function_ref.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

// Whether the window being drawn is maximized, as the window system says.
bool viewport_is_maximized(const toolkit::Context& context);

// Draws `contents` and senses the title bar's whole visible rectangle
// (the current window) as "drag_title".
void title_drag_area(toolkit::Context& context, FunctionRef<void()> contents);

}  // namespace calvix::ui
