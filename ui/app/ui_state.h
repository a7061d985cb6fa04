// ui/app/ui_state.h — UiState: the interface settings the App keeps and the
// shell saves as ui.json, with their defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calvix::ui {

struct UiState {
    bool dark = false;
    bool system_theme = false;
    std::string ribbon_tab = "Home";
    bool ribbon_collapsed = false;
    bool formula_bar_expanded = false;
    bool status_bar = true;
    bool animations = true;
    bool autocomplete = true;
    bool autosave = false;
    // Recently used workbooks, most recent first.
    std::vector<std::string> recent;
    // Interface language index (0 English).
    std::uint8_t language = 0;
    // Percent.
    std::uint16_t interface_scale = 100;

    // Never saved: a ribbon menu a keytip asked to open, for one frame.
    std::optional<std::string> menu_to_open;
};

}  // namespace calvix::ui
