// ui/app_state/app_access.h — AppAccess: the App as the panels, menus and
// dialogs reach it, and the free functions they call it by.
//
// Most of the interface's drawing code takes the App only to reach the
// Engine, the interface settings, the active window's interface state or
// the command entry. AppAccess declares that much as an interface, which
// the App (ui/app/app.h) is the one implementation of, so that the layers
// above the vocabulary compile and link without the App's definition and a
// change to the App's other members does not rebuild them. Each free
// function below forwards to the App's part or function of the same name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/command_entry.h"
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
struct RibbonState;
struct UpdateDriver;
struct FrameTimes;
struct PathPick;
struct AbandonedPictures;
class NameRangeIndex;
enum class BackstagePage : std::uint8_t;
enum class DialogId : std::uint8_t;
namespace toolkit {
class Context;
struct Rect;
}  // namespace toolkit

// The App's parts and operations that the layers above the vocabulary use.
// A part is named `<part>_part` here (the App's own members carry the
// plain names); the operations carry the App's names.
class AppAccess : public CommandEntry {
  public:
    // -- Parts ----------------------------------------------------------------

    virtual engine::Engine& engine_part() = 0;
    virtual const engine::Engine& engine_part() const = 0;
    virtual UiState& ui_state_part() = 0;
    virtual const UiState& ui_state_part() const = 0;
    virtual WindowUiState& window_part() = 0;
    virtual const WindowUiState& window_part() const = 0;
    virtual HostHooks& hooks_part() = 0;
    virtual MainPanels& panels_part() = 0;
    virtual const MainPanels& panels_part() const = 0;
    virtual DocumentsState& documents_part() = 0;
    virtual const DocumentsState& documents_part() const = 0;
    virtual EditorsState& editors_part() = 0;
    virtual PanesState& panes_part() = 0;
    virtual ControlState& control_part() = 0;
    virtual const ControlState& control_part() const = 0;
    virtual RibbonState& ribbon_part() = 0;
    virtual const RibbonState& ribbon_part() const = 0;
    virtual UpdateDriver& updates_part() = 0;
    virtual NameRangeIndex& name_index_part() const = 0;
    virtual std::optional<PathPick>& path_pick_part() = 0;
    virtual const std::optional<PathPick>& path_pick_part() const = 0;
    virtual AbandonedPictures& abandoned_pictures_part() = 0;
    virtual const AbandonedPictures& abandoned_pictures_part() const = 0;
    virtual std::optional<toolkit::Rect>& grid_rect_part() = 0;
    virtual const std::optional<toolkit::Rect>& grid_rect_part() const = 0;
    virtual const FrameTimes& frame_times_part() const = 0;
    virtual bool& quitting_part() = 0;
    virtual bool dark_effective() const = 0;
    virtual double now_ms() const = 0;
    virtual bool command_in_slices() const = 0;

    // -- Operations -----------------------------------------------------------

    virtual void execute_command_in_slices(const std::string& id, nlohmann::json params,
                                           std::function<void(CommandOutcome)> done) = 0;
    virtual void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) = 0;
    virtual bool finish_cell_edit(std::int64_t dr, std::int64_t dc, bool array, bool fill) = 0;
    virtual void move_after_edit(std::int64_t dr, std::int64_t dc) = 0;
    virtual void cancel_cell_edit() = 0;
    virtual void copy_to_clipboard(toolkit::Context& context, const std::string& id) = 0;
    virtual void paste() = 0;
    virtual void paste_external(const std::string& text) = 0;
    virtual bool begin_text_box_edit(std::uint32_t shape) = 0;
    virtual std::optional<std::string> commit_text_box_edit() = 0;
    virtual void end_text_box_edit() = 0;
    virtual void open_backstage(BackstagePage page) = 0;
    virtual void close_backstage() = 0;
    virtual void sync_window_state() = 0;
    virtual void set_window_dialog(std::optional<std::uint64_t> window, Dialog dialog) = 0;
    virtual void drain_ui_requests() = 0;
    virtual void check_for_updates() = 0;
    virtual CommandOutcome submit_print_job(nlohmann::json params) = 0;
    virtual void open_file(const std::string& path) = 0;
    virtual void after_open(const std::optional<std::string>& path,
                            const nlohmann::json& result) = 0;
    virtual void prompt_save_or_quit(toolkit::Context& context) = 0;
    virtual bool answer_save_changes(std::uint8_t answer, bool quit, toolkit::Context& context) = 0;

  protected:
    AppAccess() = default;
    AppAccess(const AppAccess&) = default;
    AppAccess& operator=(const AppAccess&) = default;
    ~AppAccess() = default;
};

// -- Members ------------------------------------------------------------------

// The App's Engine (App::engine; there is one for the App's whole life).
engine::Engine& engine_of(AppAccess& app);
const engine::Engine& engine_of(const AppAccess& app);
// The interface settings (App::ui_state).
UiState& ui_state_of(AppAccess& app);
const UiState& ui_state_of(const AppAccess& app);
// The active window's interface state (ui/app_state/window_state.h).
WindowUiState& window_of(AppAccess& app);
const WindowUiState& window_of(const AppAccess& app);
// The desktop's hooks: pickers, links, clipboard (ui/host/host_hooks.h).
HostHooks& hooks_of(AppAccess& app);
// The main window's installed drawing steps (ui/app_state/main_panels.h).
MainPanels& panels_of(AppAccess& app);
const MainPanels& panels_of(const AppAccess& app);
// The task pane shown beside the grid, by name; none (App::task_pane).
std::optional<std::string>& task_pane_of(AppAccess& app);
// Whether the interface is drawn dark this frame (App::appearance).
bool dark_effective(const AppAccess& app);
double now_ms(const AppAccess& app);

// The macro paths' state: the recorder's relative-references option, the
// macros run or recorded lately, the question waiting for an answer and the
// editor's hooks.
bool& record_relative_of(AppAccess& app);
std::vector<std::string>& recent_macros_of(AppAccess& app);
HeldOptional<MacroQuestion>& macro_question_of(AppAccess& app);
MacroEditorHooks& macro_editor_hooks_of(AppAccess& app);

// The App's parts (ui/app_state/documents_state.h, editors_state.h,
// panes_state.h, control_state.h, ribbon_state.h, update_check.h).
DocumentsState& documents_of(AppAccess& app);
const DocumentsState& documents_of(const AppAccess& app);
EditorsState& editors_of(AppAccess& app);
PanesState& panes_of(AppAccess& app);
ControlState& control_of(AppAccess& app);
const ControlState& control_of(const AppAccess& app);
RibbonState& ribbon_of(AppAccess& app);
const RibbonState& ribbon_of(const AppAccess& app);
UpdateDriver& updates_of(AppAccess& app);
// The defined names by their ranges, for the name box (App::name_index).
NameRangeIndex& name_index_of(const AppAccess& app);
// The file picker asked for a path and not answered yet, and the picture
// pickers left without their dialog (ui/app_state/path_pick.h).
std::optional<PathPick>& path_pick_of(AppAccess& app);
const std::optional<PathPick>& path_pick_of(const AppAccess& app);
AbandonedPictures& abandoned_pictures_of(AppAccess& app);
const AbandonedPictures& abandoned_pictures_of(const AppAccess& app);
// The grid area the grid view drew in this frame (App::grid_rect).
std::optional<toolkit::Rect>& grid_rect_of(AppAccess& app);
const std::optional<toolkit::Rect>& grid_rect_of(const AppAccess& app);
// A command runs over frames (App::command_in_slices).
bool command_in_slices(const AppAccess& app);
// The last frame's and grid's times and the frame rate (App::frame_times).
const FrameTimes& frame_times_of(const AppAccess& app);
// The program ends after this frame (App::quitting).
bool& quitting_of(AppAccess& app);

// -- Calls --------------------------------------------------------------------

void dispatch(AppAccess& app, const std::string& id, nlohmann::json params);
CommandOutcome try_command(AppAccess& app, const std::string& id, nlohmann::json params);
void execute_command_in_slices(AppAccess& app, const std::string& id, nlohmann::json params,
                               std::function<void(CommandOutcome)> done);
CommandOutcome execute_command(AppAccess& app, const std::string& id, nlohmann::json params);
void open_dialog(AppAccess& app, DialogId id, nlohmann::json params);
void begin_cell_edit(AppAccess& app, std::optional<std::string> text, bool in_formula_bar);
bool finish_cell_edit(AppAccess& app, std::int64_t dr, std::int64_t dc, bool array, bool fill);
void cancel_cell_edit(AppAccess& app);
void copy_to_clipboard(AppAccess& app, toolkit::Context& context, const std::string& id);
void paste(AppAccess& app);
bool begin_text_box_edit(AppAccess& app, std::uint32_t shape);
void open_backstage(AppAccess& app, BackstagePage page);
void close_backstage(AppAccess& app);
void sync_window_state(AppAccess& app);
void set_window_dialog(AppAccess& app, std::optional<std::uint64_t> window, Dialog dialog);
void drain_ui_requests(AppAccess& app);
void move_after_edit(AppAccess& app, std::int64_t dr, std::int64_t dc);
void end_text_box_edit(AppAccess& app);
void paste_external(AppAccess& app, const std::string& text);
CommandOutcome submit_print_job(AppAccess& app, nlohmann::json params);
void open_file(AppAccess& app, const std::string& path);
void after_open(AppAccess& app, const std::optional<std::string>& path,
                const nlohmann::json& result);
void prompt_save_or_quit(AppAccess& app, toolkit::Context& context);
bool answer_save_changes(AppAccess& app, std::uint8_t answer, bool quit, toolkit::Context& context);

// Milliseconds since 1970-01-01 UTC.
double utc_now_ms() noexcept;

}  // namespace calvix::ui
