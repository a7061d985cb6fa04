// ui/control/interface_state.h — "ui.inspect": one JSON object describing the
// interface as it is now (window, grid and scroll, the cell edit, the open
// dialog, the File view, the message box, the mode, documents, windows and
// frame timings). Building it changes nothing and cannot fail.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace calvix::ui {
struct ControlContext;
struct UiState;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::control {

nlohmann::json inspect_ui_state(const ControlContext& control, const toolkit::Context& context);

// The interface settings as ui.json holds them; null when they cannot be
// written.
nlohmann::json ui_state_object(const UiState& settings);

}  // namespace calvix::ui::control
