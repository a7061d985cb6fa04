// core/number_text.cpp — decimal, mixed-fraction and accounting readers of
// numbers written as text.
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "core/number_text_detail.h"

namespace calvix {

namespace {

// Turns typed text into a double plus a format code, one reader per spelling. The decimal reader
// peels sign, dollar and percent off the ends, joins comma groups and hands the rest to
// read_float, which the mixed-fraction reader also uses for its three digit strings. The
// accounting helpers compute no number: they drop the parentheses and test the inner text without
// applying a minus, which is left to the caller.
constexpr std::string_view kFormatThousands = "#,##0";
constexpr std::string_view kFormatThousandsDecimals = "#,##0.00";
constexpr std::string_view kFormatScientific = "0.00E+00";
constexpr std::string_view kFormatPercent = "0%";
constexpr std::string_view kFormatPercentDecimals = "0.00%";
constexpr std::string_view kFormatCurrency = "\"$\"#,##0";
constexpr std::string_view kFormatCurrencyDecimals = "\"$\"#,##0.00";
constexpr std::string_view kFormatFraction = "# ?/?";

bool is_number_char(char c) noexcept {
    return detail::is_ascii_digit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

// from_chars reports both overflow and underflow as out of range. Underflow
// is a plain 0 (1e-999 is a tiny number, not an error); overflow is no
// number. The text is a valid decimal float here, so the power of ten of its
// leading non-zero digit plus the exponent tells the two apart.
bool out_of_range_is_overflow(std::string_view t) noexcept {
    // "12.5e400" has lead 1 and exponent 400, sum 401: overflow. "0.001e-400" has lead -3, sum
    // -403: underflow. The sign of the sum is enough, since a value near 1 is never reported as
    // out of range.
    std::size_t i = 0;
    std::int64_t lead = 0;  // power of ten of the leading non-zero digit
    bool found = false;
    std::int64_t int_digits = 0;
    for (; i < t.size() && detail::is_ascii_digit(t[i]); ++i) {
        if (found) {
            ++int_digits;
        } else if (t[i] != '0') {
            found = true;
            int_digits = 1;
        }
    }
    if (found) lead = int_digits - 1;
    if (i < t.size() && t[i] == '.') {
        ++i;
        for (std::int64_t pos = -1; i < t.size() && detail::is_ascii_digit(t[i]); ++i, --pos) {
            if (!found && t[i] != '0') {
                found = true;
                lead = pos;
            }
        }
    }
    if (!found) return false;  // zero never leaves the range
    std::int64_t exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
        for (; i < t.size(); ++i) {
            // Digits stop counting once the exponent reaches 1e9, so a very long exponent can't
            // overflow the 64-bit integer.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (t[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return lead + exponent >= 0;
}

}  // namespace

namespace detail {

std::optional<double> read_float(std::string_view t) noexcept {
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
    if (ptr != t.data() + t.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        if (out_of_range_is_overflow(t)) return std::nullopt;
        return 0.0;
    }
    // from_chars also reads "inf" and "nan" successfully; the finite test turns them away.
    if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace detail

std::optional<NumberText> parse_decimal_number(std::string_view v) {
    if (v.empty()) return std::nullopt;

    bool negative = false;
    if (v.front() == '-') {
        negative = true;
        v = detail::trim_start(v.substr(1));
    } else if (v.front() == '+') {
        v = detail::trim_start(v.substr(1));
    }

    bool currency = false;
    if (!v.empty() && v.front() == '$') {
        currency = true;
        v = detail::trim_start(v.substr(1));
        // The minus may stand on one side of the dollar sign only: in "-$-5" the second one stays
        // in the text and fails the first-character test below.
        if (!negative && !v.empty() && v.front() == '-') {
            negative = true;
            v.remove_prefix(1);
        }
    }

    bool percent = false;
    if (!v.empty() && v.back() == '%') {
        percent = true;
        v = detail::trim_end(v.substr(0, v.size() - 1));
    }
    // Also stops a lone "-", "$" or "%"; the v.front() below relies on a non-empty text.
    if ((currency && percent) || v.empty()) return std::nullopt;

    // Thousands separators: the integer part (before the first full stop) in
    // groups of 1 to 3 digits, then groups of exactly 3. The joined text goes
    // into a small buffer; very long texts fall back to a string.
    detail::SmallText joined;
    const bool grouped = detail::find_char(v, ',') != std::string_view::npos;
    if (grouped) {
        const std::size_t dot = detail::find_char(v, '.');
        const std::string_view int_part = v.substr(0, dot);
        std::size_t start = 0;
        bool first = true;
        while (true) {
            const std::size_t comma = detail::find_char(int_part, ',', start);
            const std::string_view group =
                int_part.substr(start, comma == std::string_view::npos ? comma : comma - start);
            // "1,234,567" passes; "1234,567" fails on its first group, "1,23" on its second, and
            // ",123" on an empty first one.
            if (first ? (group.empty() || group.size() > 3) : group.size() != 3)
                return std::nullopt;
            joined.append(group);
            first = false;
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // A comma behind the full stop is copied along with the fraction and fails the character
        // test below, so "1.5,000" is no number.
        if (dot != std::string_view::npos) joined.append(v.substr(dot));
        // From here v points into joined, so the buffer must outlive this block.
        v = joined.view();
    }

    bool has_dot = false;
    bool has_exponent = false;
    for (char c : v) {
        if (!is_number_char(c)) return std::nullopt;
        has_dot |= c == '.';
        has_exponent |= c == 'e' || c == 'E';
    }
    // read_float would accept a leading minus, so a second sign, as in "--5", must be caught here.
    if (!detail::is_ascii_digit(v.front()) && v.front() != '.') return std::nullopt;

    std::optional<double> read = detail::read_float(v);
    if (!read) return std::nullopt;
    double x = *read;
    if (percent) x /= 100;
    if (negative) x = detail::negate(x);

    // One format wins, in this order: currency, percent, scientific, grouping. "$1,234" gets the
    // currency code without decimals, "1,234.5e3" the scientific one, and "12.50" none.
    NumberText result{x, std::nullopt};
    if (currency) {
        result.format = has_dot ? kFormatCurrencyDecimals : kFormatCurrency;
    } else if (percent) {
        result.format = has_dot ? kFormatPercentDecimals : kFormatPercent;
    } else if (has_exponent) {
        result.format = kFormatScientific;
    } else if (grouped) {
        result.format = has_dot ? kFormatThousandsDecimals : kFormatThousands;
    }
    return result;
}

std::optional<NumberText> parse_mixed_fraction(std::string_view s) {
    const std::size_t space = detail::find_char(s, ' ');
    if (space == std::string_view::npos) return std::nullopt;
    std::string_view whole = s.substr(0, space);
    // Only the first space splits the text; trimming absorbs further ones, but a space next to the
    // slash fails the digit test.
    const std::string_view rest = detail::trim(s.substr(space + 1));

    const bool negative = !whole.empty() && whole.front() == '-';
    while (!whole.empty() && whole.front() == '-') whole.remove_prefix(1);

    const std::size_t slash = detail::find_char(rest, '/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view numerator = rest.substr(0, slash);
    const std::string_view denominator = rest.substr(slash + 1);
    if (!detail::all_ascii_digits(whole) || !detail::all_ascii_digits(numerator) ||
        !detail::all_ascii_digits(denominator)) {
        return std::nullopt;
    }

    // Digit strings beyond the range of a double are no numbers here.
    const auto w = detail::read_float(whole);
    const auto n = detail::read_float(numerator);
    const auto d = detail::read_float(denominator);
    if (!w || !n || !d || *d == 0) return std::nullopt;
    const double x = *w + *n / *d;
    if (!std::isfinite(x)) return std::nullopt;
    // The sign covers the whole sum: "-3 7/4" gives -(3 + 1.75) = -4.75.
    return NumberText{negative ? detail::negate(x) : x, kFormatFraction};
}

std::optional<std::string> strip_accounting_parens(std::string_view s) {
    bool dollar = false;
    if (!s.empty() && s.front() == '$') {
        dollar = true;
        s = detail::trim_start(s.substr(1));
    }
    // At least two characters are needed, or the s.size() - 2 below would wrap around for a lone
    // "(".
    if (s.size() <= 1 || s.front() != '(') return std::nullopt;

    bool percent = false;
    std::string_view inner;
    if (s.back() == '%') {
        // "(12)%" leaves "12)" here, and the closing parenthesis is then checked and cut off. A
        // percent sign inside, as in "(12%)", takes the other branch and stays in the text.
        inner = detail::trim_end(s.substr(1, s.size() - 2));
        if (inner.empty() || inner.back() != ')') return std::nullopt;
        inner.remove_suffix(1);
        percent = true;
    } else {
        if (s.back() != ')') return std::nullopt;
        inner = s.substr(1, s.size() - 2);
    }
    inner = detail::trim(inner);

    std::string out;
    out.reserve(inner.size() + 2);
    if (dollar) out.push_back('$');
    out.append(inner);
    if (percent) out.push_back('%');
    return out;
}

// Must be asked separately, because once the parentheses are gone the "-5" from "(-5)" would pass
// parse_decimal_number as an ordinary negative number. Empty text passes here and is refused
// there.
bool accounting_inner_ok(std::string_view inner) noexcept {
    if (!inner.empty() && inner.front() == '$') inner = detail::trim_start(inner.substr(1));
    return inner.empty() || (inner.front() != '(' && inner.front() != '+' && inner.front() != '-');
}

}  // namespace calvix
