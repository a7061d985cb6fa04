// ui/dialogs/confirm.h — confirming a dialog: its values reshaped into the
// OK command's parameters, and the control channel's confirmation.
#pragma once

#include <optional>
#include <string>

#include "core/expected.h"
#include "engine/command_kit/command_error.h"
#include "ui/app_state/dialog.h"

namespace calvix::ui {
struct DialogsContext;
}

namespace calvix::ui::dialogs {

// The parameters OK passes to the dialog's command: its values with its
// typed state's over them, reshaped for the dialogs whose form suits a
// person better than the command. Never fails.
Json dialog_params(const Dialog& dialog);

// What a person still has to fill in before OK can run the dialog's
// command, worded for the dialog's fields; none when nothing is missing.
// The command would refuse too, but in the words of its parameters.
std::optional<std::string> missing_entry(const Dialog& dialog);

// The words a person reads when the dialog's command refuses: the command's
// own message, or, for a parameter it could not read ("missing `to`"), the
// label of the field it came from; never the parameter's name.
std::string refusal_text(const Dialog& dialog, const engine::CommandError& error);

// The control channel's confirmation of the open dialog: runs its OK
// command; on success the dialog is gone and the answer is the result, on
// failure the dialog is back, unchanged, and the answer is the error text.
calvix::Expected<Json, std::string> confirm_open_dialog(const DialogsContext& host);

}  // namespace calvix::ui::dialogs
