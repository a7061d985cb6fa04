// ui/dialogs/app_dialogs/open_password.h — the password prompt of an
// encrypted workbook, the one the program shows whichever way the workbook
// was opened (the File view, a typed path, the command line, an agent).
//
// A generic form: a note naming the file and a password row, with OK
// running "file.open" with the path and the password typed. What OK does
// beyond the command (the opened workbook's follow-ups on success, the box
// emptied on a refusal) is the dialog window's (ui/dialogs/window.cpp).
#pragma once

#include "ui/app_state/dialog.h"

namespace calvix::ui::dialogs {

// The prompt for `params`, the opener's: its values are the params (the
// path goes back to "file.open") with the password added, and its note
// names the file by the last part of "path" (or "name"), "This workbook"
// without either.
Dialog open_password_dialog(const Json& params);

}  // namespace calvix::ui::dialogs
