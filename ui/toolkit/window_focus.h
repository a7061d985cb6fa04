// ui/toolkit/window_focus.h — keeping a window in front frame after frame
// without taking the focus from a popup opened over it.
#pragma once

namespace calvix::ui::toolkit {

// Asks that the next window begun takes the keyboard focus and comes to the
// front, unless a popup is open. Focusing a window closes the popups over
// it and draws it above them, so a window that asked every frame would shut
// its own drop-down lists the frame after they open.
void focus_next_window_unless_popup();

}  // namespace calvix::ui::toolkit
