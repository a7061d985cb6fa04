// ui/grid/app_tabs.h — the strips' context over the program's App, with the
// program's services on it, for one call (defined in ui/grid/app_tabs_services.cpp,
// whose services class no header names): for the installers and the
// layers that build it, the tests and the benchmarks.
#pragma once

#include "core/function_ref.h"
#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

struct TabsContext;

// Calls `draw` with the context of `app` and its services.
void with_app_tabs(AppAccess& app, FunctionRef<void(const TabsContext&)> draw);

}  // namespace calvix::ui
