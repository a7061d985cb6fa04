// ui/app/ribbon_state.h — RibbonState: what the App keeps for the ribbon
// between frames: keytip mode, the control asked to open its drop-down, and
// whether the page layout view edits a header or footer. The ribbon's
// controls take this part rather than the whole App.
#pragma once

#include <optional>
#include <string>

#include "ui/app/keytip_state.h"

namespace calvix::ui {

struct RibbonState {
    // Keytip mode (the keys typed so far while it is on).
    KeytipState keytips;
    // A ribbon control asked to open its drop-down or box (by its command
    // id); the control that finds its own id here opens and clears it.
    std::optional<std::string> pending_control;
    // The page layout view edits a header or footer (the ribbon offers its
    // tab): set by the ribbon from the view's state each frame.
    bool header_footer_editing = false;
};

}  // namespace calvix::ui
