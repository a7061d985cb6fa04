// ui/app_state/on_app.h — on_app: what a function returns for a layer's context
// over the App, for the layers whose entry point only calls a function with
// that context (with_app_ribbon, with_app_control, …).
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "core/function_ref.h"
#include "ui/app_state/app_fwd.h"

namespace calvix::ui {

// Calls `f` with the context `with` makes of `app`, and gives back what it
// returns.
template <typename Context, typename F>
std::invoke_result_t<F&, const Context&> on_app(void (*with)(AppAccess&,
                                                             FunctionRef<void(const Context&)>),
                                                AppAccess& app, F&& f) {
    using Result = std::invoke_result_t<F&, const Context&>;
    if constexpr (std::is_void_v<Result>) {
        with(app, f);
    } else {
        std::optional<Result> result;
        with(app, [&](const Context& context) { result.emplace(f(context)); });
        return std::move(*result);
    }
}

}  // namespace calvix::ui
