// ui/app_state/command_entry.h — CommandEntry: the App's command entry as the
// panes, dialogs, menus and grid gestures call it, without the rest of the
// App. The App is the one implementation; a caller that holds the App by
// its interface AppAccess (ui/app_state/app_access.h) holds this with it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/command_kit/command_error.h"
#include "ui/app_state/app_fwd.h"
#include "ui/command_rows/dialog_id.h"

namespace calvix::ui {

class CommandEntry {
  public:
    // Runs a command a person asked for: one that lacks what it needs opens
    // its dialog instead, and a failure is shown to the user.
    virtual void dispatch(const std::string& id, nlohmann::json params) = 0;
    // Runs a command and gives its outcome, nothing shown; a copy or cut
    // also notes the text it put on the clipboard.
    virtual CommandOutcome try_command(const std::string& id, nlohmann::json params) = 0;
    // Runs a command through the interface's guards (an open edit is
    // entered first) and rows, and gives its outcome.
    virtual CommandOutcome execute_command(const std::string& id, nlohmann::json params) = 0;
    // execute_command for a command a person started (a menu, a drag, a
    // pane's link): a refusal is shown as dispatch shows it, and the
    // outcome is given for what follows.
    CommandOutcome execute_shown(const std::string& id, nlohmann::json params);
    // Opens the dialog of that id (one this version does not draw yet says
    // so in a message).
    virtual void open_dialog(DialogId id, nlohmann::json params) = 0;
    // Opens the dialog of a name that arrives as data (the engine's requests,
    // the rows' text, the control channel): the dialog of the name's id; a
    // name no id has opens none.
    virtual void open_dialog_by_name(const std::string& name, nlohmann::json params) = 0;
    // Shows a command's failure: in a toast when it is only unavailable
    // now, else in the message box (one already showing that very text, as
    // a failed commit of the cell edit puts up, stays as it is).
    virtual void show_error(const engine::CommandError& error) = 0;

  protected:
    CommandEntry() = default;
    CommandEntry(const CommandEntry&) = default;
    CommandEntry& operator=(const CommandEntry&) = default;
    ~CommandEntry() = default;
};

}  // namespace calvix::ui
