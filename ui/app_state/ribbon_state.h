// ui/app_state/ribbon_state.h — RibbonState: what the App keeps for the ribbon
// between frames: the control asked to open its drop-down, and whether the
// page layout view edits a header or footer (keytip mode is each window's,
// ui/app_state/window_state.h). The ribbon's controls take this part rather than
// the whole App.
#pragma once

#include <optional>
#include <string>

namespace calvix::ui {

struct RibbonState {
    // A ribbon control asked to open its drop-down or box (by its command
    // id); the control that finds its own id here opens and clears it.
    std::optional<std::string> pending_control;
    // The page layout view edits a header or footer (the ribbon offers its
    // tab): set by the ribbon from the view's state each frame.
    bool header_footer_editing = false;
};

}  // namespace calvix::ui
