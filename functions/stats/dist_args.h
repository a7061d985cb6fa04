// functions/stats/dist_args.h — argument reading shared by the distribution
// and test functions (private to functions/stats).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>

#include "core/expected.h"
#include "functions/args.h"
#include "functions/results.h"

namespace calvix::functions::stats {

// Positions 0 .. N-1 read as numbers, left to right; the first error stops.
template <std::size_t N>
[[nodiscard]] calvix::Expected<std::array<double, N>, ErrorKind> read_numbers(Args args) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        auto x = arg_number(args, i);
        if (!x) return std::unexpected(x.error());
        out[i] = *x;
    }
    return out;
}

// N numbers, then the cumulative flag at position N.
template <std::size_t N>
struct NumbersAndFlag {
    std::array<double, N> v;
    bool cumulative;
};

template <std::size_t N>
[[nodiscard]] calvix::Expected<NumbersAndFlag<N>, ErrorKind> read_numbers_and_flag(Args args) {
    auto v = read_numbers<N>(args);
    if (!v) return std::unexpected(v.error());
    auto cum = arg_bool(args, N);
    if (!cum) return std::unexpected(cum.error());
    return NumbersAndFlag<N>{*v, *cum};
}

// An optional argument counts as given when its position exists and holds a
// value, or was read from a (possibly blank) cell.
inline bool arg_given(Args args, std::size_t pos) {
    return !arg_omitted(args, pos);
}

// A computed number as a result: NaN and infinities are #NUM!, −0 is 0.
inline Value number_result(double x) {
    return finish_result(x);
}
inline Value error_result(ErrorKind kind) {
    return Value::error(kind);
}

// The standard normal density exp(−z²/2)/√(2π).
inline double normal_density(double z) {
    return std::exp(-(z * z) / 2.0) / 2.5066282746310002;
}

// Every inverse solver here widens its bracket up to this limit.
inline constexpr double kSolverLimit = 1e60;

}  // namespace calvix::functions::stats
