// core/general_format.h — the General text of a number and 15-digit rounding.
//
// This is the short text a number becomes whenever it must be text without a
// number format: text operations on numbers, number constants written back
// into formula text, chart labels. At most 15 significant digits, plain
// notation from 1e-9 up to (but not including) 1e15, scientific outside.
// The width-bound General of the number-format engine is a separate thing.
//
// All digits come from <charconv>: correctly rounded from the exact binary
// value (to nearest, ties to even) and independent of the locale.
#pragma once

#include <string>
#include <string_view>

namespace calvix {

// The General text of x: "0" for ±0, infinities and NaN; otherwise up to 15
// significant digits, plain ("0.333333333333333", "-2.5") when 1e-9 <= |x|
// and |x| rounded to 15 digits stays below 1e15, else scientific ("1E+15").
std::string format_general(double x);

// x as a mantissa with `digits` significant digits (trailing zeros removed),
// an upper-case E, a sign and an exponent of at least two digits:
// 1.5e15 -> "1.5E+15", 1e-10 -> "1E-10". NaN and infinities come back as the
// plain <charconv> text. A count of 0 or less gives one digit.
std::string format_scientific(double x, int digits);

// The double nearest to x rounded to 15 significant decimal digits; zero,
// infinities and NaN come back unchanged.
double round_15_significant(double x);

// Removes trailing zero digits after a decimal point, then a trailing point;
// "-0" becomes "0". Text without a point is returned unchanged.
std::string strip_trailing_zeros(std::string_view text);

}  // namespace calvix
