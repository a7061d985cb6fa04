// ui/app/window_state.cpp — the window state's copying and dropping, and the
// state of a window drawn for the first time.
#include "ui/app/window_state.h"

#include "ui/app/backstage_state.h"
#include "ui/app/dialog.h"
#include "ui/app/trace_result.h"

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
