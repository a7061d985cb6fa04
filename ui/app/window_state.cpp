// ui/app/window_state.cpp — the state of a window drawn for the first time.
#include "ui/app/window_state.h"

namespace calvix::ui {

WindowUiState fresh_window_ui_state(const WindowUiState& current) {
    WindowUiState fresh;
    fresh.border_preset = current.border_preset;
    fresh.fill_color = current.fill_color;
    fresh.font_color = current.font_color;
    return fresh;
}

}  // namespace calvix::ui
