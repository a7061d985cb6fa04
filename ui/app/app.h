// ui/app/app.h — App: the one object behind the interface. It owns the
// Engine, the interface settings, the per-window interface state of the
// engine's active window (swapped with a saved copy when the active window
// changes), the host hooks and the queues the control channel fills. Only
// the UI thread touches it.
//
// Each frame: feed_raw_input (before the toolkit's frame begins), then
// logic, then ui for the main window (see run_frame in ui/app/frame.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/expected.h"
#include "engine/input_mode.h"
#include "ui/app/dispatch_rows.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_fwd.h"
#include "ui/app_state/appearance_state.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/control_state.h"
#include "ui/app_state/dialog.h"
#include "ui/app_state/documents_state.h"
#include "ui/app_state/editors_state.h"
#include "ui/app_state/frame_times.h"
#include "ui/app_state/macro_question.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/name_range_index.h"
#include "ui/app_state/panes_state.h"
#include "ui/app_state/paste_read.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/update_check.h"
#include "ui/app_state/viewport.h"
#include "ui/app_state/window_state.h"
#include "ui/host/host_hooks.h"
#include "ui/host/ui_state.h"
#include "ui/i18n/tr.h"
#include "ui/printing/print_dialog.h"
#include "ui/toolkit/input.h"
#include "ui/toolkit/repaint.h"

namespace ostrel::window {
struct WindowList;
}

namespace calvix::engine {
// Held through its handle: the files that reach into the engine include
// engine/engine.h themselves.
class Engine;
}  // namespace calvix::engine

namespace calvix::ui {

namespace toolkit {
class Context;
}
class WindowSurface;

class App final : public WindowUiState, public AppAccess {
  public:
    // The App with every default; nothing is read from disk.
    App(std::unique_ptr<engine::Engine> engine, HostHooks hooks);
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // -- Window state ---------------------------------------------------------

    // Brings the per-window fields in line with the engine's active window.
    void sync_window_state() override;
    // Exchanges every per-window field with `other`.
    void swap_window_state(WindowUiState& other) noexcept;
    // Opens `dialog` for a window (control channel); see the rules in app.cpp.
    void set_window_dialog(std::optional<std::uint64_t> window, Dialog dialog) override;

    // -- Commands -------------------------------------------------------------

    void dispatch(const std::string& id, Json params) override;
    CommandOutcome try_command(const std::string& id, Json params) override;
    CommandOutcome execute_command(const std::string& id, Json params) override;
    // execute_command for an engine command that may outlast a frame (a
    // macro run): after its first slice it goes on over the next frames
    // while the window draws and takes only Esc, which stops it. `done`
    // gets the outcome when it ends (before this returns, when the first
    // slice ended it). While one runs, another is refused at once.
    void execute_command_in_slices(const std::string& id, Json params,
                                   std::function<void(CommandOutcome)> done) override;
    // A command runs over frames (execute_command_in_slices).
    bool command_in_slices() const override { return editors.sliced_run != nullptr; }
    void show_error(const engine::CommandError& error) override;
    void drain_ui_requests() override;
    std::optional<std::string> commit_edits();
    void check_for_updates() override;

    // -- Clipboard (app_clipboard.cpp) -----------------------------------------

    // Copy or cut ("edit.copy", "edit.cut") onto the system clipboard.
    void copy_to_clipboard(toolkit::Context& context, const std::string& id) override;
    // Paste: the program's own copy while the clipboard still holds it,
    // else the clipboard's outside text.
    void paste() override;
    void paste_external(const std::string& text) override;
    // The clipboard's text and HTML as this frame's paste reads them: the
    // content read ahead of its paste key, else what the hooks read within
    // the frame.
    std::optional<std::string> clipboard_text();
    std::optional<std::string> clipboard_html();
    // Plain text onto the clipboard through the window system (the
    // toolkit's copy).
    void put_clipboard_text(const std::string& text);
    // Reads the clipboard for a paste asked without its key: true when the
    // read goes on beyond this frame, and the paste with it.
    bool wait_for_clipboard();

    // -- Printing (print.cpp) -------------------------------------------------

    // Hands the active workbook's PDF to the printer chosen in File › Print.
    CommandOutcome submit_print_job(Json params) override;
    // Per frame: takes discovered printers and reports a finished job once.
    void poll_print_status(toolkit::Context& context);

    // -- Dialogs and the File view --------------------------------------------

    void open_dialog(DialogId id, Json params) override;
    void open_dialog_by_name(const std::string& name, Json params) override;
    // The dialog to show for an id, or for `name` that names none; one this
    // version does not draw puts up a message that says so and gives none.
    std::optional<Dialog> build_dialog(std::optional<DialogId> id, const std::string& name,
                                       Json params);
    void open_backstage(BackstagePage page) override;
    void close_backstage() override;

    // -- Files ----------------------------------------------------------------

    void open_file(const std::string& path) override;
    void after_open(const std::optional<std::string>& path, const Json& result) override;
    void show_open_warnings(const Json& result);
    void prompt_save_or_quit(toolkit::Context& context) override;
    bool answer_save_changes(std::uint8_t answer, bool quit, toolkit::Context& context) override;

    // -- Cell editing ---------------------------------------------------------

    void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) override;
    bool finish_cell_edit(std::int64_t dr, std::int64_t dc, bool array, bool fill) override;
    bool enter_cell_edit(std::int64_t dr, std::int64_t dc, bool array, bool fill);
    void move_after_edit(std::int64_t dr, std::int64_t dc) override;
    // Drops the open edit without entering it (Escape).
    void cancel_cell_edit() override;

    // -- Text boxes -----------------------------------------------------------

    bool begin_text_box_edit(std::uint32_t shape) override;
    std::optional<std::string> commit_text_box_edit() override;
    // Drops the open text box edit (the shape keeps its text).
    void end_text_box_edit() override;

    // -- Scroll offsets -------------------------------------------------------

    std::pair<float, float> default_scroll_offset() const;
    std::pair<float, float> scroll_offset() const;
    std::pair<float, float>* scroll_offset_mut();
    void store_view_state();

    // -- Document windows (document_windows.cpp) -------------------------------

    // Right after logic: the window list follows the engine's windows.
    void update_windows(ostrel::window::WindowList& list, WindowSurface& surface);
    // Draws every window, carries out their close requests and settles which
    // window the engine treats as active.
    void draw_windows(ostrel::window::WindowList& list, WindowSurface& surface);
    // One window's interface in `context`, the window made active for it;
    // `reported` takes the engine's active window when drawing changed it.
    void draw_window(std::optional<std::uint64_t>& reported, toolkit::Context& context,
                     std::vector<std::string> dropped, std::uint64_t window);

    // -- Frames ---------------------------------------------------------------

    void feed_raw_input(toolkit::Context& context, toolkit::RawInput& input);
    // The agent's input queued for the frame this input starts.
    void feed_queued_input(toolkit::Context& context, toolkit::RawInput& input);
    // The next slice of a command that runs over frames, and its outcome
    // once it ends (frame logic, before the control channel is served).
    void advance_sliced_command(toolkit::Context& context);
    void logic(toolkit::Context& context);
    void ui(toolkit::Context& context);
    // Records the snapshot; the counter goes up when anything in it changed.
    std::uint64_t viewport_generation(const ViewportSnapshot& snapshot);

    // -- Fields ---------------------------------------------------------------

    std::unique_ptr<engine::Engine> engine;

    UiState ui_state;
    // The desktop theme and the font atlas (ui/app_state/appearance_state.h).
    AppearanceState appearance;
    // The documents' windows: the saved window states, the main and the
    // user's active window, scroll offsets, the sheet tab bar's rename and
    // the clipboard's texts (ui/app_state/documents_state.h).
    DocumentsState documents;
    // The macro recorder, question and editor and the command running over
    // frames (ui/app_state/editors_state.h).
    EditorsState editors;
    // The task pane, the print dialog and the print threads
    // (ui/app_state/panes_state.h).
    PanesState panes;
    // The control channel's steps, screenshots, queued input and viewport
    // (ui/app_state/control_state.h).
    ControlState control;

    MainPanels panels;

    // The update checks (inactive while no updater is installed).
    UpdateDriver updates;

    HostHooks hooks;
    // The clipboard read ahead of a paste key (ui/app_state/paste_read.h).
    PasteRead paste_read;
    // The file picker asked for a path and not answered yet (at most one;
    // ui/app_state/path_pick.h).
    std::optional<PathPick> path_pick;
    // The picture pickers whose dialog closed with its window before they
    // answered (ui/app_state/path_pick.h).
    AbandonedPictures abandoned_pictures;

    // The grid area the grid view drew in this frame (none until it draws).
    std::optional<toolkit::Rect> grid_rect;
    // Sees every command the interface dispatches, before it runs.
    std::function<void(const std::string& id, const Json& params)> dispatch_observer;
    // Keytip mode, the control asked to open and the Header & Footer tab
    // (ui/app_state/ribbon_state.h).
    RibbonState ribbon;

    // The clock toasts age by and frames and the grid are timed with:
    // `toolkit::monotonic_ms` unless a test sets its own (the wall clock jumps when it
    // is set, which kept toasts up or dropped them unseen).
    std::function<double()> clock_ms;
    double now_ms() const override { return clock_ms ? clock_ms() : toolkit::monotonic_ms(); }

    // The pending notice's bar below the ribbon, when there is one: its
    // action opens its dialog, Dismiss clears it.
    void notice_bar(toolkit::Context& context);
    // The pending message's box; "  OK  ", Enter or Escape close it.
    void show_message_box(toolkit::Context& context);

    // The defined names by their ranges, for the name box (rebuilt when the
    // workbook's name list changes; asked every frame).
    mutable NameRangeIndex name_index;

    // The last frame's and grid's times and the frame rate.
    FrameTimes frame_times;

    bool quitting = false;

  private:
    // -- AppAccess's parts (app_parts.cpp) -------------------------------------

    engine::Engine& engine_part() override;
    const engine::Engine& engine_part() const override;
    UiState& ui_state_part() override;
    const UiState& ui_state_part() const override;
    WindowUiState& window_part() override;
    const WindowUiState& window_part() const override;
    HostHooks& hooks_part() override;
    MainPanels& panels_part() override;
    const MainPanels& panels_part() const override;
    DocumentsState& documents_part() override;
    const DocumentsState& documents_part() const override;
    EditorsState& editors_part() override;
    PanesState& panes_part() override;
    ControlState& control_part() override;
    const ControlState& control_part() const override;
    RibbonState& ribbon_part() override;
    const RibbonState& ribbon_part() const override;
    UpdateDriver& updates_part() override;
    NameRangeIndex& name_index_part() const override;
    std::optional<PathPick>& path_pick_part() override;
    const std::optional<PathPick>& path_pick_part() const override;
    AbandonedPictures& abandoned_pictures_part() override;
    const AbandonedPictures& abandoned_pictures_part() const override;
    std::optional<toolkit::Rect>& grid_rect_part() override;
    const std::optional<toolkit::Rect>& grid_rect_part() const override;
    const FrameTimes& frame_times_part() const override;
    bool& quitting_part() override;
    bool dark_effective() const override;

    CommandOutcome try_command(const std::string& id, Json params, const DispatchRows& rows);
    CommandOutcome execute_command(const std::string& id, Json params, const DispatchRows& rows);
    CommandOutcome engine_route(const std::string& id, Json params, const DispatchRows& rows);
    // The interface's guards before a command (an open cell or text box
    // edit is entered first …): an outcome when they end it early.
    std::optional<CommandOutcome> guard_command(Json& params, const DispatchRows& rows);
    void set_status_mode(engine::InputMode mode);
};

}  // namespace calvix::ui
