// ui/dialogs/tests/app_dialogs.h — the program's dialogs services over a test's or a
// benchmark's App, for a fixture that builds the context itself
// (with_app_dialogs is in ui/dialogs/app_dialogs.h).
#pragma once

#include <memory>

#include "ui/app_state/app_fwd.h"
#include "ui/dialogs/app_dialogs.h"

namespace calvix::ui {

class DialogServices;

// The program's services over `app`, for a fixture that builds the dialogs'
// context with `dialogs_context` whenever it needs one.
std::unique_ptr<const DialogServices> make_app_dialog_services(AppAccess& app);

}  // namespace calvix::ui
