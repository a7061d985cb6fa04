// ui/ribbon/app_ribbon.h — the ribbon's context over the program's App, with the
// program's services on it, for one call (defined in ui/ribbon/app_ribbon_services.cpp,
// whose services class no header names): for the installers and the
// layers that build it, the tests and the benchmarks.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "core/function_ref.h"
#include "ui/app/app_fwd.h"

namespace calvix::ui {

struct RibbonContext;

// Calls `draw` with the context of `app` and its services.
void with_app_ribbon(App& app, FunctionRef<void(const RibbonContext&)> draw);

// What `f` returns for the context of `app`.
template <typename F>
std::invoke_result_t<F&, const RibbonContext&> on_app_ribbon(App& app, F&& f) {
    using Result = std::invoke_result_t<F&, const RibbonContext&>;
    if constexpr (std::is_void_v<Result>) {
        with_app_ribbon(app, f);
    } else {
        std::optional<Result> result;
        with_app_ribbon(app, [&](const RibbonContext& ribbon) { result.emplace(f(ribbon)); });
        return std::move(*result);
    }
}

}  // namespace calvix::ui
