// ui/control/app_control.h — the control channel's context over the program's App, with the
// program's services on it, for one call (defined in ui/control/app_control_services.cpp,
// whose services class no header names): for the installers and the
// layers that build it, the tests and the benchmarks.
#pragma once

#include <type_traits>

#include "core/function_ref.h"
#include "ui/app_state/app_fwd.h"
#include "ui/app_state/on_app.h"

namespace calvix::ui {

struct ControlContext;

// Calls `serve` with the context of `app` and its services.
void with_app_control(AppAccess& app, FunctionRef<void(const ControlContext&)> serve);

// What `f` returns for the context of `app`.
template <typename F>
std::invoke_result_t<F&, const ControlContext&> on_app_control(AppAccess& app, F&& f) {
    return on_app<ControlContext>(with_app_control, app, f);
}

}  // namespace calvix::ui
