// ui/app_state/window_state.cpp — the window state's copying and dropping, and the
// state of a window drawn for the first time.
#include "ui/app_state/window_state.h"

#include "ui/app_state/backstage_state.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/trace_result.h"

namespace calvix::ui {

WindowUiState::WindowUiState() = default;
WindowUiState::WindowUiState(const WindowUiState&) = default;
WindowUiState::WindowUiState(WindowUiState&&) noexcept = default;
WindowUiState& WindowUiState::operator=(const WindowUiState&) = default;
WindowUiState& WindowUiState::operator=(WindowUiState&&) noexcept = default;
WindowUiState::~WindowUiState() = default;

WindowUiState fresh_window_ui_state(const WindowUiState& current) {
    WindowUiState fresh;
    fresh.border_preset = current.border_preset;
    fresh.fill_color = current.fill_color;
    fresh.font_color = current.font_color;
    return fresh;
}

}  // namespace calvix::ui
