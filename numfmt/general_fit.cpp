// numfmt/general_fit.cpp — General display of a number within a width.
#include "numfmt/general_fit.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "numfmt/decimal_digits.h"
#include "numfmt/digit_text.h"
#include "numfmt/limits.h"

namespace calvix::numfmt {

namespace {

void strip_trailing_zeros(std::string& decimals) {
    const std::size_t last = decimals.find_last_not_of('0');
    decimals.resize(last == std::string::npos ? 0 : last + 1);
}

// "-", the integer digits (or "0"), and "." with the decimals when any.
std::string build_plain(bool negative, const FixedResult& f) {
    std::string text;
    text.reserve(f.integer.size() + f.decimals.size() + 3);
    if (negative) text += '-';
    text += f.integer.empty() ? std::string_view("0") : std::string_view(f.integer);
    if (!f.decimals.empty()) {
        text += '.';
        text += f.decimals;
    }
    return text;
}

void append_exponent(std::string& text, int exponent) {
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) text += '0';
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    text.append(buf, res.ptr);
}

// Where plain notation may start for a number whose first digit stands
// `e` places before the point: the decimals the rounding loop below tries
// first, or none when it tries no plain notation at all.
std::optional<std::size_t> plain_start(int e, bool negative, std::size_t budget) noexcept {
    const std::size_t d = static_cast<std::size_t>(std::max(e, 0)) + (negative ? 1 : 0);
    if (e < -4 || d >= budget) return std::nullopt;
    return budget - d - 1 == 0 ? 0 : budget - d - 2;
}

// Appends the `count` significant ASCII digits (the last not 0; the first
// standing `e` places before the point) in plain notation, unrounded, when
// the first step of the rounding loop below would give exactly that text:
// at most `start` decimals (so rounding to `start` decimals keeps every
// digit) and no longer than the budget. Numbers people type and most
// results take this way, which builds the text in place.
bool append_exact_plain(std::string& out, const char* digits, std::size_t count, int e,
                        bool negative, std::size_t start, std::size_t budget) {
    const std::size_t integer_digits = e >= 0 ? static_cast<std::size_t>(e) + 1 : 0;
    const std::size_t decimals =
        count > integer_digits
            ? count - integer_digits + (e < 0 ? static_cast<std::size_t>(-e - 1) : 0)
            : 0;
    if (decimals > std::min(start, kMaxRoundedDecimals)) return false;
    const std::size_t length = (negative ? 1 : 0) + std::max<std::size_t>(integer_digits, 1) +
                               (decimals > 0 ? decimals + 1 : 0);
    if (length > budget) return false;
    if (negative) out += '-';
    if (integer_digits == 0) {
        out += '0';
    } else {
        out.append(digits, std::min(count, integer_digits));
        if (integer_digits > count) out.append(integer_digits - count, '0');
    }
    if (decimals > 0) {
        out += '.';
        if (e < 0) out.append(static_cast<std::size_t>(-e - 1), '0');
        out.append(digits + integer_digits, count - integer_digits);
    }
    return true;
}

// append_exact_plain for a short decimal: x the double nearest to y / 10^d
// for an integer y below 10^15, found as significant_digits finds it (so
// with the same digits), but written from y's own digits.
bool append_short_decimal(std::string& out, double x, std::size_t budget) {
    const bool negative = x < 0;
    const double ax = std::fabs(x);
    if (!(ax >= DBL_MIN)) return false;  // zero, subnormal or not finite
    for (std::size_t d = 0; d < kExactPow10.size(); ++d) {
        const double y = ax * kExactPow10[d];
        if (y >= 1e15) return false;
        if (y != std::floor(y) || y / kExactPow10[d] != ax) continue;
        char digits[24];
        const auto res =
            std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(y));
        std::size_t count = static_cast<std::size_t>(res.ptr - digits);
        const int e = static_cast<int>(count) - 1 - static_cast<int>(d);
        while (count > 1 && digits[count - 1] == '0') --count;
        const std::optional<std::size_t> start = plain_start(e, negative, budget);
        return start && append_exact_plain(out, digits, count, e, negative, *start, budget);
    }
    return false;
}

}  // namespace

std::optional<std::string> format_general_fit(double x, std::size_t budget) {
    if (!std::isfinite(x)) return std::nullopt;
    if (x == 0) {
        if (budget == 0) return std::nullopt;
        return std::string("0");
    }
    const bool negative = x < 0;
    const DigitRecord record = significant_digits(x);
    const int e = record.exponent;
    const std::size_t d = static_cast<std::size_t>(std::max(e, 0)) + (negative ? 1 : 0);

    // Plain notation, with fewer and fewer decimals. More than
    // kMaxRoundedDecimals would only add zeros that are stripped again.
    if (e >= -4 && d < budget) {
        const std::size_t start = budget - d - 1 == 0 ? 0 : budget - d - 2;
        char digits[kSignificantDigits];
        std::size_t count = 0;
        for (std::size_t i = 0; i < record.digits.size(); ++i) {
            digits[i] = static_cast<char>('0' + record.digits[i]);
            if (record.digits[i] != 0) count = i + 1;
        }
        std::string exact;
        if (append_exact_plain(exact, digits, count, e, negative, start, budget)) return exact;
        for (std::size_t n = std::min(start, kMaxRoundedDecimals) + 1; n-- > 0;) {
            FixedResult f = fixed_digits(record, e, n);
            strip_trailing_zeros(f.decimals);
            std::string text = build_plain(negative, f);
            if (text.size() <= budget) return text;
        }
    }

    // Exponent notation: one integer digit, fewer and fewer decimals.
    const std::size_t first = std::min<std::size_t>(budget, 14);
    for (std::size_t n = first + 1; n-- > 0;) {
        FixedResult f = fixed_digits(record, 0, n);
        int shown = e;
        if (f.integer.size() > 1) {  // rounding carried into a second digit
            f = fixed_digits(record, -1, n);
            shown = e + 1;
        }
        strip_trailing_zeros(f.decimals);
        std::string text = build_plain(negative, f);
        append_exponent(text, shown);
        if (text.size() <= budget) return text;
    }
    return std::nullopt;
}

bool append_general_fit(std::string& out, double x, std::size_t budget) {
    if (append_short_decimal(out, x, budget)) return true;
    const std::optional<std::string> text = format_general_fit(x, budget);
    if (!text) return false;
    out += *text;
    return true;
}

}  // namespace calvix::numfmt
