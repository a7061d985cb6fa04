// ui/app_state/control_services.h — ControlServices: the few operations the
// control channel asks of the program beyond its ControlContext.
//
// The channel runs commands through its CommandEntry and reads and changes
// the engine, the settings, the active window's state and its own state
// through its ControlContext. A few of its methods do more than that: a
// command run over frames and the checks whether one runs or a file picker
// waits, making the
// engine's active window the interface's after a targeted run, the steps
// after opening a file, the cell editor's start and commit, the open
// dialog's OK and the macro editor's own close, and the status bar's notes.
// This interface names exactly those, so that the channel reaches nothing
// else of the program. The program's implementation over the App lives in
// the channel's layer (ui/control/app_control_services.cpp), which no
// header names; each call acts at once, as the App's function of the same
// name does.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"
#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct ControlContext;
struct StatusNote;

class ControlServices {
  public:
    virtual ~ControlServices() = default;

    // -- Commands over frames -------------------------------------------------
    // Runs a command that may outlast a frame; `done` gets its outcome with
    // the channel's context of the frame in which it ended.
    virtual void execute_command_in_slices(
        const std::string& id, nlohmann::json params,
        std::function<void(const ControlContext&, CommandOutcome)> done) const = 0;
    // A command runs over frames.
    virtual bool command_in_slices() const = 0;
    // A file picker of the program is up: the window takes no input until
    // it answers.
    virtual bool picker_waiting() const = 0;
    // Makes the engine's active window the one the interface shows.
    virtual void sync_window_state() const = 0;

    // -- Files ----------------------------------------------------------------
    // What follows a successful File Open: the File view closed, the path
    // among the recent files, the import notes shown.
    virtual void after_open(const std::optional<std::string>& path,
                            const nlohmann::json& result) const = 0;
    // Performs the interface requests the engine queued (dialogs, messages).
    virtual void drain_ui_requests() const = 0;

    // -- The cell editor and dialogs ------------------------------------------
    // Starts editing the active cell in the cell, with `text` when given.
    virtual void begin_cell_edit(std::optional<std::string> text) const = 0;
    // Commits the edit and moves by (dr, dc); false when it was refused.
    virtual bool finish_cell_edit(std::int64_t dr, std::int64_t dc) const = 0;
    // Presses OK in the open dialog: its outcome or the reason it failed.
    virtual calvix::Expected<nlohmann::json, std::string> confirm_dialog() const = 0;
    // Closes the open macro editor as an agent asks, at once and without
    // its prompts; the refusal's text while a macro is being debugged or
    // the editor holds unsaved steps, when nothing changes.
    virtual calvix::Expected<void, std::string> close_macro_editor() const = 0;

    // -- The state description ------------------------------------------------
    // The notes the status bar shows after the mode word.
    virtual std::vector<StatusNote> status_notes() const = 0;
};

}  // namespace calvix::ui
