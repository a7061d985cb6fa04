// ui/dialogs/tests/app_dialogs.h — the dialogs' context over a test's or a
// benchmark's App, with the program's services on it
// (ui/dialogs/app_dialog_services.cpp; the installer declares it for
// itself).
#pragma once

#include <memory>

#include "core/function_ref.h"
#include "ui/app/app_fwd.h"

namespace calvix::ui {

struct DialogsContext;
class DialogServices;

// Calls `run` with the context of `app` and its services.
void with_app_dialogs(App& app, FunctionRef<void(const DialogsContext&)> run);

// The program's services over `app`, for a fixture that builds the dialogs'
// context with `dialogs_context` whenever it needs one.
std::unique_ptr<const DialogServices> make_app_dialog_services(App& app);

}  // namespace calvix::ui
