// ui/app_state/object_selection.cpp — select_object, clear_object_selection.
#include "ui/app_state/object_selection.h"

#include <algorithm>

#include "model/objects/chart.h"
#include "model/sheet.h"
#include "ui/app_state/active_sheet.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/window_state.h"

namespace calvix::ui {

void select_object(AppAccess& app, std::uint32_t id) {
    select_object(window_of(app), engine_of(app), id);
}

void select_object(WindowUiState& window, const engine::Engine& engine, std::uint32_t id) {
    window.selected_object = id;
    const model::Sheet* sheet = active_sheet(engine);
    if (sheet &&
        std::ranges::any_of(*sheet->charts, [id](const model::Chart& c) { return c.id == id; }))
        window.selected_chart = id;
    else
        window.selected_chart.reset();
}

void clear_object_selection(AppAccess& app) {
    WindowUiState& window = window_of(app);
    window.selected_object.reset();
    window.selected_chart.reset();
}

}  // namespace calvix::ui
