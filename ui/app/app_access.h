// ui/app/app_access.h — the parts of the App that most panels, menus and
// dialogs read or call, reached without the whole App.
//
// Most of the interface's drawing code takes the App only to reach the
// Engine, the interface settings, the active window's interface state, the
// keytips or the command entry. These functions give them that much through
// a declaration of App, so that a change to the App's other members does not
// rebuild them. Each forwards to the App member of the same name. Code that
// needs more includes ui/app/app.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/app/app_fwd.h"

namespace calvix::engine {
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

struct WindowUiState;
struct UiState;
struct KeytipState;
struct RibbonState;
struct AppearanceState;
struct HostHooks;
struct MainPanels;
struct MacroEditorHooks;
struct MacroEditorState;
struct MacroOverlay;
struct MacroQuestion;
enum class BackstagePage : std::uint8_t;
namespace toolkit {
class Context;
}

// -- Members ------------------------------------------------------------------

// The App's Engine (App::engine; there is one for the App's whole life).
engine::Engine& engine_of(App& app);
const engine::Engine& engine_of(const App& app);
// The interface settings (App::ui_state).
UiState& ui_state_of(App& app);
const UiState& ui_state_of(const App& app);
// The active window's interface state (ui/app/window_state.h).
WindowUiState& window_of(App& app);
const WindowUiState& window_of(const App& app);
KeytipState& keytips_of(App& app);
// The ribbon's part: keytip mode, the pending control, the Header & Footer
// tab (ui/app/ribbon_state.h).
RibbonState& ribbon_of(App& app);
// The desktop theme and the font atlas (ui/app/appearance_state.h).
AppearanceState& appearance_of(App& app);
const AppearanceState& appearance_of(const App& app);
const KeytipState& keytips_of(const App& app);
HostHooks& hooks_of(App& app);
// The main window's installed drawing steps (ui/app/main_panels.h).
MainPanels& panels_of(App& app);
const MainPanels& panels_of(const App& app);
// The task pane shown beside the grid, by name; none (App::task_pane).
std::optional<std::string>& task_pane_of(App& app);
// The ribbon control asked to open its drop-down (App::ribbon).
std::optional<std::string>& pending_control_of(App& app);
// Whether the interface is drawn dark this frame (App::appearance).
bool dark_effective(const App& app);
double now_ms(const App& app);

// The macro paths' state: the recorder's relative-references option, the
// macros run or recorded lately, the question waiting for an answer, the
// editor's record and hooks and the marks it paints on the grid.
bool& record_relative_of(App& app);
std::vector<std::string>& recent_macros_of(App& app);
std::optional<MacroQuestion>& macro_question_of(App& app);
std::shared_ptr<MacroEditorState>& macro_editor_of(App& app);
MacroEditorHooks& macro_editor_hooks_of(App& app);
std::shared_ptr<const MacroOverlay>& macro_overlay_of(App& app);

// -- Calls --------------------------------------------------------------------

void dispatch(App& app, const std::string& id, nlohmann::json params);
CommandOutcome try_command(App& app, const std::string& id, nlohmann::json params);
void execute_command_in_slices(App& app, const std::string& id, nlohmann::json params,
                               std::function<void(CommandOutcome)> done);
CommandOutcome execute_command(App& app, const std::string& id, nlohmann::json params);
void open_dialog_by_name(App& app, const std::string& name, nlohmann::json params);
void show_error(App& app, std::string text);
void begin_cell_edit(App& app, std::optional<std::string> text, bool in_formula_bar);
bool finish_cell_edit(App& app, std::int64_t dr, std::int64_t dc, bool array, bool fill);
void cancel_cell_edit(App& app);
void copy_to_clipboard(App& app, toolkit::Context& context, const std::string& id);
void paste(App& app);
bool begin_text_box_edit(App& app, std::uint32_t shape);
void open_backstage(App& app, BackstagePage page);
void sync_window_state(App& app);

// Milliseconds since 1970-01-01 UTC.
double utc_now_ms() noexcept;

}  // namespace calvix::ui
