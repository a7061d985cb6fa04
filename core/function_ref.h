// core/function_ref.h — FunctionRef<R(Args...)>: a non-owning reference to a
// callable, for callbacks that run during one call.
//
// Two pointers, no allocation: unlike std::function it never copies the
// callable, so the referenced callable must outlive every call through it.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace calvix {

// A non-owning reference to a callable, for callbacks that run during one call
// (no allocation, unlike std::function).
template <class Sig>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
  public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> &&
             std::is_invocable_r_v<R, F&, Args...>) FunctionRef(F&& f)
    noexcept {  // NOLINT: implicit on purpose
        using T = std::remove_reference_t<F>;
        if constexpr (std::is_function_v<T>) {
            target_.function = reinterpret_cast<void (*)()>(&f);
            call_ = [](Target t, Args... args) -> R {
                return std::invoke(reinterpret_cast<T*>(t.function), std::forward<Args>(args)...);
            };
        } else {
            target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            call_ = [](Target t, Args... args) -> R {
                return std::invoke(*static_cast<T*>(t.object), std::forward<Args>(args)...);
            };
        }
    }

    R operator()(Args... args) const { return call_(target_, std::forward<Args>(args)...); }

  private:
    union Target {
        void* object;
        void (*function)();
    };
    Target target_;
    R (*call_)(Target, Args...);
};

}  // namespace calvix
