// core/number_text.h — the readers of numbers written as text: the decimal
// form (signs, currency, percent, thousands separators, exponents), mixed
// fractions and accounting parentheses. parse_number_text (core/cell_input.h)
// chains them with the time and date readings.
//
// Each reader takes text the caller has already trimmed and gives the number
// with the format code its spelling implies. Codes are string literals with
// static storage; a NumberText may be kept as long as needed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix {

// A number read from text and the format code its spelling implies (none for
// a plain number). The number is always finite.
struct NumberText {
    double number = 0;
    std::optional<std::string_view> format;

    friend bool operator==(const NumberText&, const NumberText&) = default;
};

// The decimal reader: an optional sign, an optional dollar sign (a minus sign
// may also follow it), digits with an optional fraction and exponent, optional
// comma thousands separators in groups of three, an optional percent sign at
// the end. Currency and percent together fail, as does a result beyond the
// range of a double.
std::optional<NumberText> parse_decimal_number(std::string_view text);

// A whole number, a space and a fraction ("1 1/2", "-3 7/4"), with the format
// "# ?/?". A bare fraction ("1/2") is not read here; it is a date.
std::optional<NumberText> parse_mixed_fraction(std::string_view text);

// The accounting form: a number in parentheses, with an optional dollar sign
// in front of or inside the parentheses and an optional percent sign inside or
// after them. Gives the inner text with the dollar sign moved to its front and
// the percent sign to its end: "($1,234.50)" and "$(1,234.50)" both give
// "$1,234.50", "(12)%" gives "12%". Nothing when the text has another shape.
std::optional<std::string> strip_accounting_parens(std::string_view text);

// The test that the inner text of accounting parentheses must pass: after an
// optional dollar sign and the white space behind it, it must not begin with
// another parenthesis or a sign ("(-5)" and "((5))" are no numbers at all).
bool accounting_inner_ok(std::string_view inner) noexcept;

}  // namespace calvix
