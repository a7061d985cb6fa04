// numfmt/general_fit.cpp — General display of a number within a width.
#include "numfmt/general_fit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "numfmt/decimal_digits.h"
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

// The record's digits in plain notation, unrounded, when the first step of
// the plain loop below would give exactly that text: it has at most `start`
// decimals (so the rounding to `start` decimals keeps every digit) and fits
// the budget. Numbers people type and most results take this way, which
// builds the text in place instead of rounding through digit strings.
std::optional<std::string> exact_plain(const DigitRecord& record, bool negative, std::size_t start,
                                       std::size_t budget) {
    const int e = record.exponent;
    std::size_t significant = record.digits.size();
    while (significant > 0 && record.digits[significant - 1] == 0) --significant;
    const std::size_t integer_digits = e >= 0 ? static_cast<std::size_t>(e) + 1 : 0;
    const std::size_t decimals =
        significant > integer_digits
            ? significant - integer_digits + (e < 0 ? static_cast<std::size_t>(-e - 1) : 0)
            : 0;
    if (decimals > std::min(start, kMaxRoundedDecimals)) return std::nullopt;
    const std::size_t length = (negative ? 1 : 0) + std::max<std::size_t>(integer_digits, 1) +
                               (decimals > 0 ? decimals + 1 : 0);
    if (length > budget) return std::nullopt;
    std::string text;
    text.reserve(length);
    if (negative) text += '-';
    const auto digit = [&](std::size_t i) {
        return static_cast<char>('0' + (i < record.digits.size() ? record.digits[i] : 0));
    };
    if (integer_digits == 0) text += '0';
    for (std::size_t i = 0; i < integer_digits; ++i) text += digit(i);
    if (decimals > 0) {
        text += '.';
        if (e < 0) text.append(static_cast<std::size_t>(-e - 1), '0');
        for (std::size_t i = integer_digits; i < significant; ++i) text += digit(i);
    }
    return text;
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
        if (std::optional<std::string> exact = exact_plain(record, negative, start, budget))
            return exact;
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

}  // namespace calvix::numfmt
