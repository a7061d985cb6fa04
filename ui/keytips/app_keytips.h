// ui/keytips/app_keytips.h — keytip mode's context over the program's App, with the
// program's services on it, for one call (defined in ui/keytips/app_keytip_services.cpp,
// whose services class no header names): for the installers and the
// layers that build it, the tests and the benchmarks.
#pragma once

#include "core/function_ref.h"
#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct KeytipContext;

// Calls `run` with the context of `app` and its services.
void with_app_keytips(AppAccess& app, FunctionRef<void(const KeytipContext&)> run);

}  // namespace calvix::ui
