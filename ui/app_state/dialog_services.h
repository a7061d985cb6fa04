// ui/app_state/dialog_services.h — DialogServices: the few operations the dialogs
// ask of the program beyond running commands and reading their context.
//
// The dialogs run commands through their CommandEntry and read the engine,
// the interface settings and the window's state through their
// DialogsContext. Some of their buttons and bodies do more than that: the
// zoom dialog fits the grid's area, Insert Chart selects the chart it made,
// some names show a task pane, the file prompts open, save and ask for
// paths, a confirmed dialog goes back to the window it came from, the
// Insert Function dialog starts a cell edit, and the macro dialogs go
// through the macro paths. This interface names exactly those, so that the
// dialogs reach nothing else of the App. The program's implementation over
// the App is `AppDialogServices` (ui/dialogs/app_dialog_services.cpp); each
// call acts at once, as the App's own function of the same name does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct Dialog;
struct MacroQuestion;
namespace toolkit {
class Context;
struct Rect;
}  // namespace toolkit

class DialogServices {
  public:
    virtual ~DialogServices() = default;

    // -- The clock, the grid, the task pane, the objects ----------------------
    // The interface's clock in milliseconds (a test may set it).
    virtual double now_ms() const = 0;
    // The grid area the grid view drew in the last frame, if it drew.
    virtual const std::optional<toolkit::Rect>& grid_rect() const = 0;
    // Shows the task pane `name` beside the grid, or none.
    virtual void show_task_pane(std::optional<std::string> name) const = 0;
    virtual void select_object(std::uint32_t id) const = 0;
    virtual void clear_object_selection() const = 0;
    // Opens one of the maker's web pages in the desktop's browser.
    virtual void open_maker_link(std::string_view address) const = 0;

    // -- Files, windows and the cell edit -------------------------------------
    virtual void open_file(const std::string& path) const = 0;
    // What follows an opened file: the recent list, the window's title.
    virtual void after_open(const std::optional<std::string>& path,
                            const nlohmann::json& result) const = 0;
    // The save prompt's answer (0 save, 1 don't save, 2 cancel); false when
    // saving failed or was cancelled.
    virtual bool answer_save_changes(std::uint8_t answer, bool quit,
                                     toolkit::Context& context) const = 0;
    // The path pickers and the dialog that asks for a path typed
    // (ui/app_state/path_pick.h, ui/app_state/typed_path.h).
    virtual void ask_for_path(nlohmann::json request, const std::string& suggested) const = 0;
    virtual bool offer_typed_path(nlohmann::json request) const = 0;
    virtual bool use_typed_path(const nlohmann::json& request, const std::string& path) const = 0;
    // Gives `dialog` to `window` (none: the active one) while it exists.
    virtual void set_window_dialog(std::optional<std::uint64_t> window, Dialog dialog) const = 0;
    // Carries out what the last commands asked of the interface.
    virtual void drain_ui_requests() const = 0;
    virtual void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const = 0;
    // The window of a dialog the App draws itself (a command's result view).
    virtual void draw_app_dialog(toolkit::Context& context) const = 0;

    // -- Macros ---------------------------------------------------------------
    // A command through the macro paths' entry (`trying`: nothing shown).
    virtual CommandOutcome run_macro_command(const std::string& id, nlohmann::json params,
                                             bool trying) const = 0;
    virtual void run_macro_or_script(std::string_view name, bool script) const = 0;
    // The steps recorded so far while the recorder runs; none when it does
    // not.
    virtual std::optional<std::uint64_t> recording_steps() const = 0;
    virtual void stop_macro_recording() const = 0;
    // The recorder's "Use Relative References" option.
    virtual bool record_relative() const = 0;
    virtual void set_record_relative(bool relative) const = 0;
    // The macros run or recorded lately, the latest first.
    virtual std::span<const std::string> recent_macros() const = 0;
    // Puts `question` up for an answer in its own window.
    virtual void ask_macro_question(MacroQuestion question) const = 0;
};

}  // namespace calvix::ui
