// core/exact_repeat.cpp — the exactness of a repeated addition (see the header).
#include "core/exact_repeat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace calvix {

namespace {

constexpr std::uint64_t kSignificand = std::uint64_t{1} << 53;

// The exponent q of the largest power of two 2^q that divides a finite,
// non-zero x.
int lowest_bit_exponent(double x) noexcept {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    return exponent + std::countr_zero(mantissa);
}

// |x| / 2^q as a whole number, when it is one below 2^53 (x a multiple of
// 2^q); none past that.
bool scaled(double x, int q, std::uint64_t& out) noexcept {
    const double s = std::ldexp(std::fabs(x), -q);
    if (!(s <= double(kSignificand))) return false;
    out = static_cast<std::uint64_t>(s);
    return double(out) == s;
}

}  // namespace

bool repeated_sum_is_exact(double sum, double x, std::uint64_t count) noexcept {
    if (!std::isfinite(sum) || !std::isfinite(x)) return false;
    if (count == 0) return false;  // -0 + 0 * 0 would be +0
    if (x == 0.0) return true;
    int q = lowest_bit_exponent(x);
    if (sum != 0.0) q = std::min(q, lowest_bit_exponent(sum));
    std::uint64_t s = 0;
    std::uint64_t step = 0;
    if (!scaled(sum, q, s) || !scaled(x, q, step)) return false;
    // s + count * step <= 2^53, without overflow.
    return s <= kSignificand && count <= (kSignificand - s) / step;
}

double add_repeated(double sum, double x, std::uint64_t count) noexcept {
    if (repeated_sum_is_exact(sum, x, count)) return sum + x * static_cast<double>(count);
    for (std::uint64_t i = 0; i < count; ++i) sum += x;
    return sum;
}

}  // namespace calvix
