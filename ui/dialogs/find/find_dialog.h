// ui/dialogs/find/find_dialog.h — the Find and Replace dialog: its opening
// values, its typed state (find_setup.h), and its body, which runs
// "edit.find" and "edit.replace" and lists the matches of Find All.
#pragma once

#include <cstdint>
#include <string>

#include "ui/app_state/dialog.h"
#include "ui/dialogs/find/find_setup.h"
#include "ui/dialogs/window.h"

namespace calvix::ui::dialogs {

// The dialog "find", on the Replace tab when `params` holds "replace": true.
Dialog find_dialog_record(const Json& params);

// The typed state the dialog edits; a new one, read from the values at its
// first frame, for a record not made by find_dialog_record.
FindSetup& find_setup(Dialog& dialog);

// The text of one Find All row: sheet, cell and matched text joined by two
// blanks (a missing or non-text member is empty).
std::string find_result_row_text(const Json& result);

enum class FindAction : std::uint8_t { ReplaceAll, Replace, FindAll, FindNext };
// What a button does with the search `setup` (its base parameters and its
// replacement text): its commands, and the status line, message box or
// results after.
void find_act(const DialogsContext& host, Dialog& dialog, FindAction action,
              const FindSetup& setup);

// One frame of the dialog; it never confirms, the window closes it.
void find_dialog(BodyFrame& frame);

}  // namespace calvix::ui::dialogs
