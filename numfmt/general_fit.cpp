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
