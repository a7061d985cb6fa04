// core/expected.h — the result of everything that can fail: std::expected
// that the compiler refuses to drop. A call whose result is never looked at
// stops the build (-Werror=unused-result) instead of passing a failure off as
// success, whether the function is called by name, through a pointer or as a
// lambda, and whatever alias spells its return type.
#pragma once

#include <concepts>
#include <expected>
#include <utility>

namespace calvix {

template <class T, class E>
class [[nodiscard]] Expected : public std::expected<T, E> {
  public:
    using Base = std::expected<T, E>;
    using Base::Base;
    using Base::operator=;

    Expected() = default;
    // What code still speaking std::expected answers (a standard algorithm,
    // a monadic step) converts without a copy of its own.
    constexpr Expected(const Base& other) : Base(other) {}
    constexpr Expected(Base&& other) : Base(std::move(other)) {}

    // Two results compare as their std::expected would; without this the
    // value comparison of the base (expected == T2) would take the other
    // result for a value.
    template <class Left, class Right>
    requires std::same_as<Left, Expected> && std::same_as<Right, Expected>
    friend constexpr bool operator==(const Left& a, const Right& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }
    // A result against an error: the base's own comparison, named exactly,
    // since an error also converts to a result and clang then finds the
    // value comparison, reversed, as good a match.
    template <class Error>
    friend constexpr bool operator==(const Expected& a, const std::unexpected<Error>& b) {
        return static_cast<const Base&>(a) == b;
    }
};

}  // namespace calvix
