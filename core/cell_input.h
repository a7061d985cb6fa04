// core/cell_input.h — typed cell input: text as a user types it becomes a
// Value and, when it was a number written in a telling way ($1,200, 50%,
// 1/15/2024), the number format the cell should take to show it as typed.
//
// All readings follow fixed English conventions, independent of any locale:
// full stop as decimal point, comma as thousands separator, the dollar sign as
// currency, month-first numeric dates, English month names. Formats are exact
// number-format codes held in static storage; none means "keep the cell's
// format". Whether to apply an implied format is the caller's decision.
#pragma once

#include <optional>
#include <string_view>

#include "core/clock.h"
#include "core/number_text.h"
#include "core/value.h"

namespace calvix {

// The value of a typed cell entry and its implied format.
struct CellInput {
    Value value;
    std::optional<std::string_view> format;
};

// Typed text to a value: "" gives Empty; a leading apostrophe makes the rest a
// Text as it stands; TRUE/FALSE (any case) a Bool; an error literal an Error;
// a number, time or date a Number with its implied format; anything else the
// Text exactly as typed. date1904 selects the date system of typed dates; the
// clock supplies the current year for dates typed without one.
CellInput parse_cell_input(std::string_view text, bool date1904,
                           const Clock& clock = system_clock());

// Text to a number with its implied format, or nothing: decimals with
// thousands separators, exponents, percents, currency, accounting
// parentheses, mixed fractions, times, dates and dates with times. Callers
// trim the text first; surrounding white space makes most forms fail.
std::optional<NumberText> parse_number_text(std::string_view text, bool date1904,
                                            const Clock& clock = system_clock());

// One of the eleven error literals, compared ASCII case-insensitively.
std::optional<ErrorKind> parse_error_literal(std::string_view text) noexcept;

// The reduced reader behind "number stored as text": trims the text and reads
// only the decimal and accounting forms (no fractions, times or dates).
std::optional<double> parse_plain_number(std::string_view text);

}  // namespace calvix
