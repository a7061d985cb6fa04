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
bool repeated_sum_is_exact(double sum, double x, std::uint64_t count) noexcept;

}  // namespace calvix
