// functions/rounding.cpp — decimal rounding through correctly rounded text.
#include "functions/rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace calvix::functions {

namespace {

// The double nearest to a decimal in scientific form; beyond the range of
// doubles that is infinity (a large exponent) or zero (a negative one).
double read_double(const char* first, const char* last) {
    // from_chars leaves its output untouched when the value is out of range, so the result has to
    // be chosen from the text below and not read from this variable.
    double out = 0.0;
    if (std::from_chars(first, last, out).ec == std::errc::result_out_of_range) {
        // The error code is the same for too large and too small, and only the sign of the
        // exponent tells them apart: 0.2e309 has no minus after the e and gives infinity, while a
        // text ending in e-400 gives zero. The bound check before e[1] keeps the read inside the
        // text when nothing follows the e.
        const char* e = std::find(first, last, 'e');
        const bool tiny = e + 1 < last && e[1] == '-';
        return tiny ? 0.0 : HUGE_VAL;
    }
    return out;
}

}  // namespace

// The formatter does the rounding and read_double turns its text back into the nearest double.
// With x = 1234.5 and n = 2, p is 1, the text is 1.2e+03 and the result is 1200.
double round_significant(double x, std::int64_t n) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    // Scientific form always writes one digit before the point, so n significant digits mean n - 1
    // after it. n is raised to 1 before the subtraction, so even the smallest int64 cannot
    // overflow, and the cap of 30 keeps the cast to int in range and the text well inside the
    // 64-character buffer.
    const int p = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(n, 1) - 1, 30));
    std::array<char, 64> buf{};
    // The longest text is a sign, one digit, a point, 30 digits and an exponent such as e+308, 38
    // characters in all. It always fits, which is why ec is not looked at.
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, p);
    return read_double(buf.data(), end);
}

// Rounds on a string of decimal digits, not by scaling x with a power of ten, which would bring in
// binary error of its own. With 2.675 and n = 2, the digits are 2675, the exponent is 0 and three
// digits are kept. The dropped 5 turns 267 into 268, and 0.268e1 is read back as 2.68.
double round_decimal(double x, std::int64_t n) {
    if (x == 0.0 || !std::isfinite(x)) return x;
    // Shortest round-trip form d1.d2…dk e±E.
    std::array<char, 40> buf{};
    // The magnitude alone is formatted, so no sign gets among the digits and rounding up always
    // means away from zero. The sign is put back at the end. No precision is passed, which is what
    // asks for the shortest form, at most 17 digits for a double.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(x),
                                   std::chars_format::scientific);
    std::string digits;
    const char* p = buf.data();
    // Collects the digits without the point and stops with p on the e, where the exponent is read
    // next. From here the value is the digits with a point after the first one, times ten to the
    // exponent.
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    int exponent = 0;
    if (p < end) {
        const char* q = p + 1;
        if (q < end && *q == '+') ++q;  // from_chars takes no '+'
        std::from_chars(q, end, exponent);
    }

    // Decimal exponents of doubles run from -324 to 308, so the clamp changes no result: at 400
    // places every digit is kept and at -400 none is. It also keeps the sum on the next line from
    // overflowing for extreme n.
    const std::int64_t places = std::clamp<std::int64_t>(n, -400, 400);
    // How many leading digits survive: the exponent + 1 digits left of the point, plus the places
    // right of it. For 1234.5 and n = -2 that is 3 - 2 + 1 = 2, so 12 is kept and the result is
    // 1200. For values below 1 the count can be zero or negative.
    const std::int64_t keep = exponent + places + 1;
    const auto k = static_cast<std::int64_t>(digits.size());
    // Nothing would be dropped, so x itself is returned and does not go through text again.
    if (keep >= k) return x;
    // A negative count means x is less than a tenth of the last kept place, too small to round up.
    // For 0.004 to 1 place the count is -3 + 1 + 1 = -1. A count of exactly 0 goes on, because its
    // first digit can still round up.
    if (keep < 0) return 0.0;

    // keep now lies between 0 and k - 1, so the index is valid. This one digit settles the
    // rounding: half goes away from zero, so the digits after it cannot change the outcome. It
    // must be read before the resize cuts it off.
    const char first_dropped = digits[static_cast<std::size_t>(keep)];
    digits.resize(static_cast<std::size_t>(keep));
    // The power of ten that goes with the digits once the point is moved in front of them all, so
    // 2.68 is written as 0.268 times ten to the 1.
    std::int64_t int_digits = exponent + 1;
    if (first_dropped >= '5') {
        std::int64_t i = keep - 1;
        // Carries the round-up leftwards: each trailing 9 becomes 0, and i stops on the first
        // digit that can take the one. For 9.996 to 2 places the kept 999 becomes 000 and i ends
        // at -1, so a 1 goes in front and int_digits grows to 2, giving 0.1000e2, which is 10.
        // With nothing kept, i starts at -1: 0.06 to 1 place gets its single digit 1 this way and
        // becomes 0.1.
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            // The carry passed the first digit (or nothing was kept).
            digits.insert(digits.begin(), '1');
            ++int_digits;
        }
    } else if (keep == 0) {
        // Nothing was kept and the first digit is below 5, so x is under half of the last place.
        // Returning here also keeps an empty digit string from reaching the text built below.
        return 0.0;
    }

    // The point stands before all the digits to match int_digits, which was raised if a carry
    // added a digit. Changing one without the other would shift the result by a power of ten.
    std::string text = "0." + digits + "e";
    std::array<char, 24> exp_buf{};
    auto [exp_end, exp_ec] =
        std::to_chars(exp_buf.data(), exp_buf.data() + exp_buf.size(), int_digits);
    text.append(exp_buf.data(), exp_end);
    // The decimal is parsed in one step, so the result is the double nearest to the rounded
    // digits. Rounding up can leave the range of doubles: the largest double with n = -308 becomes
    // 0.2e309, which read_double turns into infinity.
    const double magnitude = read_double(text.data(), text.data() + text.size());
    return std::signbit(x) ? -magnitude : magnitude;
}

}  // namespace calvix::functions
