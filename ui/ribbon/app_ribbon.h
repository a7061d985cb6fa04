// ui/ribbon/app_ribbon.h — the ribbon's context over the program's App, with the
// program's services on it, for one call (defined in ui/ribbon/app_ribbon_services.cpp,
// whose services class no header names): for the installers and the
// layers that build it, the tests and the benchmarks.
#pragma once

#include <type_traits>

#include "core/function_ref.h"
#include "ui/app_state/app_fwd.h"
#include "ui/app_state/on_app.h"

namespace calvix::ui {

struct RibbonContext;

// Calls `draw` with the context of `app` and its services.
void with_app_ribbon(AppAccess& app, FunctionRef<void(const RibbonContext&)> draw);

// What `f` returns for the context of `app`.
template <typename F>
std::invoke_result_t<F&, const RibbonContext&> on_app_ribbon(AppAccess& app, F&& f) {
    return on_app<RibbonContext>(with_app_ribbon, app, f);
}

}  // namespace calvix::ui
