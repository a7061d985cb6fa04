// core/exact_repeat.h — when a number added again and again to a running sum
// can be added once, multiplied by its count, with the same bits: every
// partial sum is then exact, so no addition rounds and the order does not
// matter.
#pragma once

#include <cstdint>

namespace calvix {

// Whether adding `x` to `sum` `count` times, one addition at a time in
// round-to-nearest, gives exactly `sum + x * count` computed in one step
// (x * count, then the addition). True when `sum` and `x` are finite and
// both multiples of a power of two 2^q such that |sum| + count * |x| stays
// within 2^53 * 2^q: every partial sum, and the product, is then a multiple
// of 2^q below the width of the significand, held exactly. Whole numbers
// whose total stays within 2^53 are the common case. False otherwise (the
// caller adds them one by one), and for a count of 0.
[[gnu::const]] bool repeated_sum_is_exact(double sum, double x, std::uint64_t count) noexcept;

// `sum` with `x` added `count` times one by one, as the bits come out:
// in one step where that is exact (repeated_sum_is_exact), else one
// addition at a time. It reads no memory, so that a caller's running sum
// stays in a register across the call.
[[gnu::const]] double add_repeated(double sum, double x, std::uint64_t count) noexcept;

}  // namespace calvix
