// functions/rounding.h — decimal rounding shared by the rounding, formatting
// and matrix functions.
#pragma once

#include <cstdint>

namespace calvix::functions {

// x to max(n, 1) significant digits, at most 31, rounding the exact binary
// value (ties to even, as a correctly rounding formatter does). Zero,
// infinities and NaN are returned unchanged.
double round_significant(double x, std::int64_t n);

// x to n digits after the decimal point (n < 0 rounds left of the point),
// half away from zero on the digits of x's shortest decimal form, so 2.675
// to 2 places is 2.68. n is clamped to -400…400. Zero, infinities and NaN
// are returned unchanged.
double round_decimal(double x, std::int64_t n);

}  // namespace calvix::functions
