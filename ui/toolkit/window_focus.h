// ui/toolkit/window_focus.h — windows kept in front, and their keys, while
// a popup (a drop-down list) is open over them.
#pragma once

namespace calvix::ui::toolkit {

// Whether any popup is open, at any level.
bool any_popup_open();
// Whether a popup was on the screen in the last frame: the one a person saw
// when pressing a key, even when the toolkit's own key handling has closed
// it since this frame began.
bool popup_shown_last_frame();

// Asks that the next window begun takes the keyboard focus and comes to the
// front, unless a popup is open. Focusing a window closes the popups over
// it and draws it above them, so a window that asked every frame would shut
// its own drop-down lists the frame after they open.
void focus_next_window_unless_popup();

}  // namespace calvix::ui::toolkit
