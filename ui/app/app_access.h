// ui/app/app_access.h — the parts of the App that most panels, menus and
// dialogs read or call, reached without the whole App.
//
// Most of the interface's drawing code takes the App only to reach the
// Engine, the interface settings, the active window's interface state or
// the command entry. These functions give them that much through
// a declaration of App, so that a change to the App's other members does not
// rebuild them. Each forwards to the App member of the same name. Code that
// needs more includes ui/app/app.h.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/held_optional.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

struct WindowUiState;
struct UiState;
struct HostHooks;
struct MainPanels;
struct MacroEditorHooks;
struct MacroQuestion;
struct Dialog;
struct DocumentsState;
struct EditorsState;
struct PanesState;
struct ControlState;
struct UpdateDriver;
struct FrameTimes;
enum class BackstagePage : std::uint8_t;
enum class DialogId : std::uint8_t;
namespace toolkit {
class Context;
struct Rect;
}  // namespace toolkit

// -- Members ------------------------------------------------------------------

// The App's Engine (App::engine; there is one for the App's whole life).
engine::Engine& engine_of(App& app);
const engine::Engine& engine_of(const App& app);
// The interface settings (App::ui_state).
UiState& ui_state_of(App& app);
const UiState& ui_state_of(const App& app);
// The active window's interface state (ui/app_state/window_state.h).
WindowUiState& window_of(App& app);
const WindowUiState& window_of(const App& app);
// The desktop's hooks: pickers, links, clipboard (ui/host/host_hooks.h).
HostHooks& hooks_of(App& app);
// The main window's installed drawing steps (ui/app_state/main_panels.h).
MainPanels& panels_of(App& app);
const MainPanels& panels_of(const App& app);
// The task pane shown beside the grid, by name; none (App::task_pane).
std::optional<std::string>& task_pane_of(App& app);
// Whether the interface is drawn dark this frame (App::appearance).
bool dark_effective(const App& app);
double now_ms(const App& app);

// The macro paths' state: the recorder's relative-references option, the
// macros run or recorded lately, the question waiting for an answer and the
// editor's hooks.
bool& record_relative_of(App& app);
std::vector<std::string>& recent_macros_of(App& app);
HeldOptional<MacroQuestion>& macro_question_of(App& app);
MacroEditorHooks& macro_editor_hooks_of(App& app);

// The App's parts (ui/app_state/documents_state.h, editors_state.h,
// panes_state.h, control_state.h, update_check.h).
DocumentsState& documents_of(App& app);
const DocumentsState& documents_of(const App& app);
EditorsState& editors_of(App& app);
PanesState& panes_of(App& app);
ControlState& control_of(App& app);
const ControlState& control_of(const App& app);
UpdateDriver& updates_of(App& app);
// The grid area the grid view drew in this frame (App::grid_rect).
std::optional<toolkit::Rect>& grid_rect_of(App& app);
const std::optional<toolkit::Rect>& grid_rect_of(const App& app);
// A command runs over frames (App::command_in_slices).
bool command_in_slices(const App& app);
// The last frame's and grid's times and the frame rate (App::frame_times).
const FrameTimes& frame_times_of(const App& app);
// The program ends after this frame (App::quitting).
bool& quitting_of(App& app);

// -- Calls --------------------------------------------------------------------

void dispatch(App& app, const std::string& id, nlohmann::json params);
CommandOutcome try_command(App& app, const std::string& id, nlohmann::json params);
void execute_command_in_slices(App& app, const std::string& id, nlohmann::json params,
                               std::function<void(CommandOutcome)> done);
CommandOutcome execute_command(App& app, const std::string& id, nlohmann::json params);
void open_dialog(App& app, DialogId id, nlohmann::json params);
void begin_cell_edit(App& app, std::optional<std::string> text, bool in_formula_bar);
bool finish_cell_edit(App& app, std::int64_t dr, std::int64_t dc, bool array, bool fill);
void cancel_cell_edit(App& app);
void copy_to_clipboard(App& app, toolkit::Context& context, const std::string& id);
void paste(App& app);
bool begin_text_box_edit(App& app, std::uint32_t shape);
void open_backstage(App& app, BackstagePage page);
void sync_window_state(App& app);
void set_window_dialog(App& app, std::optional<std::uint64_t> window, Dialog dialog);
void drain_ui_requests(App& app);
void move_after_edit(App& app, std::int64_t dr, std::int64_t dc);
void end_text_box_edit(App& app);
void paste_external(App& app, const std::string& text);
CommandOutcome submit_print_job(App& app, nlohmann::json params);
void open_file(App& app, const std::string& path);
void after_open(App& app, const std::optional<std::string>& path, const nlohmann::json& result);
void prompt_save_or_quit(App& app, toolkit::Context& context);
bool answer_save_changes(App& app, std::uint8_t answer, bool quit, toolkit::Context& context);

// Milliseconds since 1970-01-01 UTC.
double utc_now_ms() noexcept;

}  // namespace calvix::ui
