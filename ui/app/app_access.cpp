// ui/app/app_access.cpp — the forwarding functions of ui/app/app_access.h.
#include "ui/app/app_access.h"

#include <utility>

#include "ui/app/app.h"

namespace calvix::ui {

// Gives code that knows App only by declaration a way to its members and calls. The accessors
// return references into the App itself, so a write through one changes the App at once and the
// reference lasts no longer than the App. The calls hand over to the App's own methods and move on
// the arguments taken by value. Nothing is stored here. The engine accessors dereference the App's
// engine pointer unchecked, so it must be set.
engine::Engine& engine_of(App& app) {
    return *app.engine;
}
// A const unique_ptr still gives out a mutable Engine; the return type is what keeps a const App's
// engine read-only.
const engine::Engine& engine_of(const App& app) {
    return *app.engine;
}
UiState& ui_state_of(App& app) {
    return app.ui_state;
}
const UiState& ui_state_of(const App& app) {
    return app.ui_state;
}
// App derives from WindowUiState, so this is the App's own base part. Its address stays the same
// when the active window changes while its fields are swapped, so a reference kept across
// sync_window_state may then show another window's state.
WindowUiState& window_of(App& app) {
    return app;
}
const WindowUiState& window_of(const App& app) {
    return app;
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
    return app.panes.task_pane;
}
// Reads the stored flag because App's method of the same name is private.
bool dark_effective(const App& app) {
    return app.appearance.dark_effective;
}
// Follows clock_ms when one is set, so use it for differences between times, not for dates.
double now_ms(const App& app) {
    return app.now_ms();
}

bool& record_relative_of(App& app) {
    return app.editors.record_relative;
}
std::vector<std::string>& recent_macros_of(App& app) {
    return app.editors.recent_macros;
}
HeldOptional<MacroQuestion>& macro_question_of(App& app) {
    return app.editors.macro_question;
}
MacroEditorHooks& macro_editor_hooks_of(App& app) {
    return app.editors.macro_editor_hooks;
}

DocumentsState& documents_of(App& app) {
    return app.documents;
}
const DocumentsState& documents_of(const App& app) {
    return app.documents;
}
EditorsState& editors_of(App& app) {
    return app.editors;
}
PanesState& panes_of(App& app) {
    return app.panes;
}
ControlState& control_of(App& app) {
    return app.control;
}
const ControlState& control_of(const App& app) {
    return app.control;
}
UpdateDriver& updates_of(App& app) {
    return app.updates;
}
// Empty until the grid draws, so test it before use.
std::optional<toolkit::Rect>& grid_rect_of(App& app) {
    return app.grid_rect;
}
const std::optional<toolkit::Rect>& grid_rect_of(const App& app) {
    return app.grid_rect;
}
bool command_in_slices(const App& app) {
    return app.command_in_slices();
}
const FrameTimes& frame_times_of(const App& app) {
    return app.frame_times;
}
bool& quitting_of(App& app) {
    return app.quitting;
}

void dispatch(App& app, const std::string& id, nlohmann::json params) {
    app.dispatch(id, std::move(params));
}
// Two arguments select App's public overload; the one that also takes DispatchRows is private.
CommandOutcome try_command(App& app, const std::string& id, nlohmann::json params) {
    return app.try_command(id, std::move(params));
}

// `done` may run frames later, so whatever it captures must live until then.
void execute_command_in_slices(App& app, const std::string& id, nlohmann::json params,
                               std::function<void(CommandOutcome)> done) {
    app.execute_command_in_slices(id, std::move(params), std::move(done));
}
CommandOutcome execute_command(App& app, const std::string& id, nlohmann::json params) {
    return app.execute_command(id, std::move(params));
}
void open_dialog(App& app, DialogId id, nlohmann::json params) {
    app.open_dialog(id, std::move(params));
}
void begin_cell_edit(App& app, std::optional<std::string> text, bool in_formula_bar) {
    app.begin_cell_edit(std::move(text), in_formula_bar);
}
// `array` and `fill` are both bool, so swapping them would still compile.
bool finish_cell_edit(App& app, std::int64_t dr, std::int64_t dc, bool array, bool fill) {
    return app.finish_cell_edit(dr, dc, array, fill);
}
void cancel_cell_edit(App& app) {
    app.cancel_cell_edit();
}
// `context` serves only the plain text fallback, when the HTML hook is unset or returns an error.
void copy_to_clipboard(App& app, toolkit::Context& context, const std::string& id) {
    app.copy_to_clipboard(context, id);
}
// May return before anything is pasted, when the clipboard read goes on beyond this frame.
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
void set_window_dialog(App& app, std::optional<std::uint64_t> window, Dialog dialog) {
    app.set_window_dialog(window, std::move(dialog));
}
void drain_ui_requests(App& app) {
    app.drain_ui_requests();
}
void move_after_edit(App& app, std::int64_t dr, std::int64_t dc) {
    app.move_after_edit(dr, dc);
}
void end_text_box_edit(App& app) {
    app.end_text_box_edit();
}
// Text is matched against the last cut without carriage returns and final line breaks:
// "a\r\nb\r\n" and "a\nb" count as equal.
void paste_external(App& app, const std::string& text) {
    app.paste_external(text);
}
CommandOutcome submit_print_job(App& app, nlohmann::json params) {
    return app.submit_print_job(std::move(params));
}
void open_file(App& app, const std::string& path) {
    app.open_file(path);
}
void after_open(App& app, const std::optional<std::string>& path, const nlohmann::json& result) {
    app.after_open(path, result);
}
void prompt_save_or_quit(App& app, toolkit::Context& context) {
    app.prompt_save_or_quit(context);
}
bool answer_save_changes(App& app, std::uint8_t answer, bool quit, toolkit::Context& context) {
    return app.answer_save_changes(answer, quit, context);
}

}  // namespace calvix::ui
