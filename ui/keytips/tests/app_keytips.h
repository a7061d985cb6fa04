// ui/keytips/tests/app_keytips.h — keytip mode's context over a test's App,
// with the program's services on it, for one call
// (ui/keytips/app_keytip_services.cpp; its callers declare it for themselves).
#pragma once

#include "core/function_ref.h"
#include "ui/app/app_fwd.h"

namespace calvix::ui {

struct KeytipContext;

// Calls `run` with the context of `app` and its services.
void with_app_keytips(App& app, FunctionRef<void(const KeytipContext&)> run);

}  // namespace calvix::ui
