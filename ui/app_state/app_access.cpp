// ui/app_state/app_access.cpp — the forwarding functions of ui/app_state/app_access.h, each
// to the App's part or function of the same name through AppAccess.
#include "ui/app_state/app_access.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "ui/app_state/dialog.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/window_state.h"

namespace calvix::ui {

// Wraps the virtual calls of AppAccess in free functions that keep no state and make no checks of
// their own. The part functions mostly return references, so callers work on the App's live
// objects, and const overloads limit that to reading. Arguments taken by value are moved onward
// where moving saves a copy. utc_now_ms stands apart, since it needs no App.
engine::Engine& engine_of(AppAccess& app) {
    return app.engine_part();
}
const engine::Engine& engine_of(const AppAccess& app) {
    return app.engine_part();
}
UiState& ui_state_of(AppAccess& app) {
    return app.ui_state_part();
}
const UiState& ui_state_of(const AppAccess& app) {
    return app.ui_state_part();
}
WindowUiState& window_of(AppAccess& app) {
    return app.window_part();
}
const WindowUiState& window_of(const AppAccess& app) {
    return app.window_part();
}
HostHooks& hooks_of(AppAccess& app) {
    return app.hooks_part();
}
MainPanels& panels_of(AppAccess& app) {
    return app.panels_part();
}
const MainPanels& panels_of(const AppAccess& app) {
    return app.panels_part();
}
// Refers to a field inside the panes part, so a write here is also seen through panes_of.
std::optional<std::string>& task_pane_of(AppAccess& app) {
    return app.panes_part().task_pane;
}
bool dark_effective(const AppAccess& app) {
    return app.dark_effective();
}
// A different clock from utc_now_ms: toast times are measured on this one, so the two must not be
// subtracted from each other.
double now_ms(const AppAccess& app) {
    return app.now_ms();
}

// This and the next three functions each expose a single field of the editors part, the same
// objects that editors_of reaches.
bool& record_relative_of(AppAccess& app) {
    return app.editors_part().record_relative;
}
std::vector<std::string>& recent_macros_of(AppAccess& app) {
    return app.editors_part().recent_macros;
}
HeldOptional<MacroQuestion>& macro_question_of(AppAccess& app) {
    return app.editors_part().macro_question;
}
MacroEditorHooks& macro_editor_hooks_of(AppAccess& app) {
    return app.editors_part().macro_editor_hooks;
}

DocumentsState& documents_of(AppAccess& app) {
    return app.documents_part();
}
const DocumentsState& documents_of(const AppAccess& app) {
    return app.documents_part();
}
// The editors and panes parts have no const overload, so code holding a const AppAccess cannot
// reach them.
EditorsState& editors_of(AppAccess& app) {
    return app.editors_part();
}
PanesState& panes_of(AppAccess& app) {
    return app.panes_part();
}
ControlState& control_of(AppAccess& app) {
    return app.control_part();
}
const ControlState& control_of(const AppAccess& app) {
    return app.control_part();
}
RibbonState& ribbon_of(AppAccess& app) {
    return app.ribbon_part();
}
const RibbonState& ribbon_of(const AppAccess& app) {
    return app.ribbon_part();
}
UpdateDriver& updates_of(AppAccess& app) {
    return app.updates_part();
}
// Takes a const App yet returns a mutable index, so code with read-only access can still update
// the index.
NameRangeIndex& name_index_of(const AppAccess& app) {
    return app.name_index_part();
}
// Refers to the optional itself, so a caller can set or clear the pick as well as change it. It
// must be tested for a value before it is read.
std::optional<PathPick>& path_pick_of(AppAccess& app) {
    return app.path_pick_part();
}
const std::optional<PathPick>& path_pick_of(const AppAccess& app) {
    return app.path_pick_part();
}
AbandonedPictures& abandoned_pictures_of(AppAccess& app) {
    return app.abandoned_pictures_part();
}
const AbandonedPictures& abandoned_pictures_of(const AppAccess& app) {
    return app.abandoned_pictures_part();
}
// May be empty; callers test it before using the rectangle.
std::optional<toolkit::Rect>& grid_rect_of(AppAccess& app) {
    return app.grid_rect_part();
}
const std::optional<toolkit::Rect>& grid_rect_of(const AppAccess& app) {
    return app.grid_rect_part();
}
bool command_in_slices(const AppAccess& app) {
    return app.command_in_slices();
}
const FrameTimes& frame_times_of(const AppAccess& app) {
    return app.frame_times_part();
}
// Returns the flag by reference, so assigning to the result changes the App's own state.
bool& quitting_of(AppAccess& app) {
    return app.quitting_part();
}

// Returns nothing, so a caller that needs the CommandOutcome uses try_command or execute_command.
// All three reach operations that AppAccess inherits from CommandEntry.
void dispatch(AppAccess& app, const std::string& id, nlohmann::json params) {
    app.dispatch(id, std::move(params));
}
CommandOutcome try_command(AppAccess& app, const std::string& id, nlohmann::json params) {
    return app.try_command(id, std::move(params));
}

// The outcome goes to done, not to the caller. The command can run over several frames, so done
// must not refer to the caller's local variables.
void execute_command_in_slices(AppAccess& app, const std::string& id, nlohmann::json params,
                               std::function<void(CommandOutcome)> done) {
    app.execute_command_in_slices(id, std::move(params), std::move(done));
}
CommandOutcome execute_command(AppAccess& app, const std::string& id, nlohmann::json params) {
    return app.execute_command(id, std::move(params));
}
void open_dialog(AppAccess& app, DialogId id, nlohmann::json params) {
    app.open_dialog(id, std::move(params));
}
// No text and an empty text are different arguments, and both are passed on as they are.
void begin_cell_edit(AppAccess& app, std::optional<std::string> text, bool in_formula_bar) {
    app.begin_cell_edit(std::move(text), in_formula_bar);
}
// array and fill are neighbouring bools, so swapping them still compiles; their order must match
// the virtual function's.
bool finish_cell_edit(AppAccess& app, std::int64_t dr, std::int64_t dc, bool array, bool fill) {
    return app.finish_cell_edit(dr, dc, array, fill);
}
void cancel_cell_edit(AppAccess& app) {
    app.cancel_cell_edit();
}
void copy_to_clipboard(AppAccess& app, toolkit::Context& context, const std::string& id) {
    app.copy_to_clipboard(context, id);
}
void paste(AppAccess& app) {
    app.paste();
}
bool begin_text_box_edit(AppAccess& app, std::uint32_t shape) {
    return app.begin_text_box_edit(shape);
}
void open_backstage(AppAccess& app, BackstagePage page) {
    app.open_backstage(page);
}
void close_backstage(AppAccess& app) {
    app.close_backstage();
}
void sync_window_state(AppAccess& app) {
    app.sync_window_state();
}
// The dialog is passed by value and moved, which needs its full definition here, while the header
// manages with a forward declaration.
void set_window_dialog(AppAccess& app, std::optional<std::uint64_t> window, Dialog dialog) {
    app.set_window_dialog(window, std::move(dialog));
}
void drain_ui_requests(AppAccess& app) {
    app.drain_ui_requests();
}
void move_after_edit(AppAccess& app, std::int64_t dr, std::int64_t dc) {
    app.move_after_edit(dr, dc);
}
void end_text_box_edit(AppAccess& app) {
    app.end_text_box_edit();
}
void paste_external(AppAccess& app, const std::string& text) {
    app.paste_external(text);
}
CommandOutcome submit_print_job(AppAccess& app, nlohmann::json params) {
    return app.submit_print_job(std::move(params));
}
void open_file(AppAccess& app, const std::string& path) {
    app.open_file(path);
}
// path may hold no value; it is passed on untested.
void after_open(AppAccess& app, const std::optional<std::string>& path,
                const nlohmann::json& result) {
    app.after_open(path, result);
}
void prompt_save_or_quit(AppAccess& app, toolkit::Context& context) {
    app.prompt_save_or_quit(context);
}
// answer and quit convert into each other silently: passing true and 2 in the wrong order arrives
// as answer 1 and quit true.
bool answer_save_changes(AppAccess& app, std::uint8_t answer, bool quit,
                         toolkit::Context& context) {
    return app.answer_save_changes(answer, quit, context);
}

double utc_now_ms() noexcept {
    using namespace std::chrono;
    // The double keeps fractions of a millisecond: 1.5 seconds after the epoch gives 1500.0. The
    // system clock can be set back, so a later call may return a smaller number.
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace calvix::ui
