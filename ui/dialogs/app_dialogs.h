// ui/dialogs/app_dialogs.h — the dialogs' context over the program's App, with the
// program's services on it, for one call (defined in ui/dialogs/app_dialog_services.cpp,
// whose services class no header names): for the installers and the
// layers that build it, the tests and the benchmarks.
#pragma once

#include "core/function_ref.h"
#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct DialogsContext;

// Calls `run` with the context of `app` and its services.
void with_app_dialogs(AppAccess& app, FunctionRef<void(const DialogsContext&)> run);

}  // namespace calvix::ui
