// core/short_decimal.h — short_decimal_text: a number of a few decimal places
// (49982.5, 0.125, -3.75) written as its fewest places, without the general
// shortest-digits search, which costs several times more.
#pragma once

#include <cstddef>

namespace calvix {

// Room short_decimal_text may write.
inline constexpr std::size_t kShortDecimalRoom = 48;

// Writes x into `out` (kShortDecimalRoom bytes) as the decimal of the fewest
// places, 1 to `max_places` (at most 15), that reads back as x, and gives
// its length; 0 when none does within the bound below, or x is whole or 0.
//
// For the fewest places k that work, the nearest integer m to |x| * 10^k
// gives back |x| as m / 10^k (both exact doubles, so the quotient rounds as
// reading "m e-k" would). With m below 10^15 the product is off by far less
// than the distance from |x| * 10^k to a half, so no other decimal of k
// places reads back as x: the text is the shortest round-trip digits.
std::size_t short_decimal_text(double x, int max_places, char* out) noexcept;

}  // namespace calvix
