// ui/control/tests/app_control.h — the control channel's context over a
// test's or a benchmark's App, with the program's services on it, for one
// call (ui/control/app_control_services.cpp; the installer declares it for
// itself).
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "core/function_ref.h"
#include "ui/app/app_fwd.h"

namespace calvix::ui {

struct ControlContext;

// Calls `serve` with the context of `app` and its services.
void with_app_control(App& app, FunctionRef<void(const ControlContext&)> serve);

// What `f` returns for the context of `app`.
template <typename F>
std::invoke_result_t<F&, const ControlContext&> on_app_control(App& app, F&& f) {
    using Result = std::invoke_result_t<F&, const ControlContext&>;
    if constexpr (std::is_void_v<Result>) {
        with_app_control(app, f);
    } else {
        std::optional<Result> result;
        with_app_control(app, [&](const ControlContext& control) { result.emplace(f(control)); });
        return std::move(*result);
    }
}

}  // namespace calvix::ui
