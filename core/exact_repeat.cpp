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

namespace {

// The grid a run of additions can stay on: the multiples of `ulp` from
// `bottom` to `top`, all of one binade (or all of the subnormal numbers and
// their negatives, which share one ulp across zero), leaving out the edges,
// so that the exact sum of any step that lands on one of them lies inside
// the binade, where rounding to nearest is rounding to that grid.
struct Grid {
    double ulp;
    double bottom;
    double top;
    bool holds(double v) const noexcept { return v >= bottom && v <= top; }
};

Grid grid_of(double v) noexcept {
    const double magnitude = std::fabs(v);
    if (magnitude < std::numeric_limits<double>::min()) {
        const double ulp = std::numeric_limits<double>::denorm_min();
        const double edge = std::numeric_limits<double>::min() - ulp;
        return {ulp, -edge, edge};
    }
    const int e = std::ilogb(magnitude);
    const double ulp = std::ldexp(1.0, e - 52);
    const double low = std::ldexp(1.0, e) + ulp;
    // 2^(e+1) - ulp, the binade's largest number (2^1024 itself is past
    // the doubles).
    const double high = std::ldexp(2.0 - std::ldexp(1.0, -52), e);
    return v > 0 ? Grid{ulp, low, high} : Grid{ulp, -high, -low};
}

}  // namespace

// On one grid, rounding s + x gives s plus x rounded to a multiple of the
// ulp, the same for every s but where x falls halfway between two
// multiples: then the tie goes to the even multiple, which depends only on
// whether s is an even or an odd multiple. So two steps in a row that move
// by the same amount mean every later step on that grid moves by it too:
// with an even move each s keeps its parity, with an odd one both parities
// have just been seen to give it. The run is then taken in one product and
// one addition, both exact on the grid, up to its edge; the steps across
// an edge are made one by one. The sum moves one way, so it meets each
// binade once: a few thousand additions at most, whatever the count.
double add_repeated(double sum, double x, std::uint64_t count) noexcept {
    if (repeated_sum_is_exact(sum, x, count)) return sum + x * static_cast<double>(count);
    while (count >= 3) {
        const double s1 = sum + x;
        if (s1 == sum) return sum;  // x is absorbed, and will always be
        const double s2 = s1 + x;
        count -= 2;
        if (!std::isfinite(s2)) return s2;  // infinity and NaN stay what they are
        const double s0 = sum;
        sum = s2;
        const Grid grid = grid_of(s2);
        if (!grid.holds(s0) || !grid.holds(s1) || !grid.holds(s2)) continue;
        const double move = s2 - s1;  // exact: on one grid
        if (s1 - s0 != move) continue;
        const double room = move > 0 ? grid.top - s2 : s2 - grid.bottom;
        const auto room_steps = static_cast<std::uint64_t>(room / grid.ulp);
        const auto move_steps = static_cast<std::uint64_t>(std::fabs(move) / grid.ulp);
        const std::uint64_t run = std::min(count, room_steps / move_steps);
        sum = s2 + static_cast<double>(run) * move;
        count -= run;
    }
    for (; count > 0; --count) sum += x;
    return sum;
}

}  // namespace calvix
