// ui/app_state/object_selection.h — the selected sheet object of the active window.
//
// The window keeps the selected object by its id (charts, pictures, shapes
// and slicers share one id space). When that object is one of the active
// sheet's charts it is also the selected chart, which the chart's contextual
// ribbon tab and its menus read; every way of selecting an object goes
// through here so that the two never disagree.
#pragma once

#include <cstdint>

#include "ui/app_state/app_fwd.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

struct WindowUiState;

// Selects the object `id` of the active sheet, and as the selected chart
// when it is one of that sheet's charts (else no chart is selected).
void select_object(AppAccess& app, std::uint32_t id);
// The same on the active window's state, for the engine's active sheet.
void select_object(WindowUiState& window, const engine::Engine& engine, std::uint32_t id);

// Nothing selected: neither an object nor a chart.
void clear_object_selection(AppAccess& app);

}  // namespace calvix::ui
