// ui/app/app_access.cpp — the forwarding functions of ui/app/app_access.h.
#include "ui/app/app_access.h"

#include <utility>

#include "ui/app/app.h"

namespace calvix::ui {

engine::Engine& engine_of(App& app) {
    return *app.engine;
}
const engine::Engine& engine_of(const App& app) {
    return *app.engine;
}
UiState& ui_state_of(App& app) {
    return app.ui_state;
}
const UiState& ui_state_of(const App& app) {
    return app.ui_state;
}
WindowUiState& window_of(App& app) {
    return app;
}
const WindowUiState& window_of(const App& app) {
    return app;
}
KeytipState& keytips_of(App& app) {
    return app.ribbon.keytips;
}
const KeytipState& keytips_of(const App& app) {
    return app.ribbon.keytips;
}
HostHooks& hooks_of(App& app) {
    return app.hooks;
}
MainPanels& panels_of(App& app) {
    return app.panels;
}
const MainPanels& panels_of(const App& app) {
    return app.panels;
}
std::optional<std::string>& task_pane_of(App& app) {
    return app.task_pane;
}
RibbonState& ribbon_of(App& app) {
    return app.ribbon;
}
AppearanceState& appearance_of(App& app) {
    return app.appearance;
}
const AppearanceState& appearance_of(const App& app) {
    return app.appearance;
}
std::optional<std::string>& pending_control_of(App& app) {
    return app.ribbon.pending_control;
}
bool dark_effective(const App& app) {
    return app.appearance.dark_effective;
}
double now_ms(const App& app) {
    return app.now_ms();
}

bool& record_relative_of(App& app) {
    return app.record_relative;
}
std::vector<std::string>& recent_macros_of(App& app) {
    return app.recent_macros;
}
std::optional<MacroQuestion>& macro_question_of(App& app) {
    return app.macro_question;
}
std::shared_ptr<MacroEditorState>& macro_editor_of(App& app) {
    return app.macro_editor;
}
MacroEditorHooks& macro_editor_hooks_of(App& app) {
    return app.macro_editor_hooks;
}
std::shared_ptr<const MacroOverlay>& macro_overlay_of(App& app) {
    return app.macro_overlay;
}

void dispatch(App& app, const std::string& id, nlohmann::json params) {
    app.dispatch(id, std::move(params));
}
CommandOutcome try_command(App& app, const std::string& id, nlohmann::json params) {
    return app.try_command(id, std::move(params));
}

void execute_command_in_slices(App& app, const std::string& id, nlohmann::json params,
                               std::function<void(CommandOutcome)> done) {
    app.execute_command_in_slices(id, std::move(params), std::move(done));
}
CommandOutcome execute_command(App& app, const std::string& id, nlohmann::json params) {
    return app.execute_command(id, std::move(params));
}
void open_dialog_by_name(App& app, const std::string& name, nlohmann::json params) {
    app.open_dialog_by_name(name, std::move(params));
}
void show_error(App& app, std::string text) {
    app.show_error(std::move(text));
}
void begin_cell_edit(App& app, std::optional<std::string> text, bool in_formula_bar) {
    app.begin_cell_edit(std::move(text), in_formula_bar);
}
bool finish_cell_edit(App& app, std::int64_t dr, std::int64_t dc, bool array, bool fill) {
    return app.finish_cell_edit(dr, dc, array, fill);
}
void cancel_cell_edit(App& app) {
    app.cancel_cell_edit();
}
void copy_to_clipboard(App& app, toolkit::Context& context, const std::string& id) {
    app.copy_to_clipboard(context, id);
}
void paste(App& app) {
    app.paste();
}
bool begin_text_box_edit(App& app, std::uint32_t shape) {
    return app.begin_text_box_edit(shape);
}
void open_backstage(App& app, BackstagePage page) {
    app.open_backstage(page);
}
void sync_window_state(App& app) {
    app.sync_window_state();
}

}  // namespace calvix::ui
