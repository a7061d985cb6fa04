// numfmt/decimal_digits.h — the decimal digit generator of the format engine.
//
// Every number the engine shows is first reduced to 15 significant decimal
// digits; all further rounding (to the decimals a format asks for, to the
// digits that fit a width) is done on those 15 digits, half away from zero.
// The 15 digits come from correctly rounded expansions (<charconv>) with an
// exact check of ties at the 16th digit, so 2.675 (just below 2.675 as a
// double) shows as "2.68" with two decimals, while the integer
// 1000000000000005, an exact tie, keeps 100000000000000.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace calvix::numfmt {

// d0.d1d2…d14 × 10^exponent; zero is 15 zeros with exponent 0.
struct DigitRecord {
    std::array<std::uint8_t, 15> digits{};
    std::int32_t exponent = 0;
};

// A number written with a fixed count of decimals.
struct FixedResult {
    std::string integer;   // ASCII digits, no leading zeros, empty for 0
    std::string decimals;  // exactly the count of decimals asked for
};

// Digit values of |x| in exponent notation with n significant digits.
struct ExpDigits {
    std::vector<std::uint8_t> digits;
    std::int32_t exponent = 0;
};

// |x| written with n (at least 1) significant digits, correctly rounded from
// the exact value of the double. Zero and non-finite input give n zeros with
// exponent 0.
ExpDigits exp_digits(double x, int n);

// The 15 significant digits of |x| (zero record for zero and non-finite x).
DigitRecord significant_digits(double x);

// The record's digits placed so that the first stands `exponent` places
// before the decimal point, rounded half away from zero to n decimals.
FixedResult fixed_digits(const DigitRecord& record, std::int32_t exponent, std::size_t n);

// |x| with n decimals: fixed_digits of its own record; zero and non-finite x
// give empty integer digits and n zeros (at most kMaxZeroDecimals).
FixedResult fixed_text(double x, std::size_t n);

// Digit values (0 to 9) as ASCII characters.
std::string digits_to_text(const std::uint8_t* digits, std::size_t count);

}  // namespace calvix::numfmt
