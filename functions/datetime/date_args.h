// functions/datetime/date_args.h — reading date serials, whole numbers and
// dates written as text from worksheet-function arguments, and the calendar
// helpers the date functions share.
//
// Dates are serials in the workbook's date system: the 1900 system (serial 1
// is 1 January 1900, serial 60 the kept 29 February 1900) or the 1904 system
// (serial 0 is 1 January 1904). The flag `date1904` is passed explicitly.
#pragma once

#include <cstdint>
#include <optional>

#include "core/date_serial.h"
#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// One past the last serial either system accepts as an argument
// (31 December 9999 of the 1900 system plus one day).
inline constexpr double kSerialLimit = 2'958'466.0;

// The argument as a serial: Empty 0, a Number itself, a Bool 1 or 0, a Text
// trimmed and read as a number, date or time in the workbook's system; an
// error its kind; absent #VALUE!. The result must satisfy 0 <= x < 2,958,466,
// else #NUM!. The fraction is kept.
[[nodiscard]] calvix::Expected<double, ErrorKind> arg_serial(Args args, std::size_t pos,
                                                             bool date1904);
// floor of arg_serial: the day a serial falls on.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> arg_day(Args args, std::size_t pos,
                                                                bool date1904);

// arg_number, then finite with magnitude at most 2^53 (else #NUM!), truncated
// toward zero. The _or form gives `fallback` for an absent argument.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> arg_whole(Args args, std::size_t pos);
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> arg_whole_or(Args args, std::size_t pos,
                                                                     std::int64_t fallback);

// A date written as text (DATEVALUE, TIMEVALUE): the text read as typed cell
// input in the workbook's system; it qualifies only as a number whose implied
// format shows a date or a time. `has_date` tells whether that format holds
// a day or a year.
struct DateTextValue {
    double number = 0;
    bool has_date = false;
};
[[nodiscard]] calvix::Expected<DateTextValue, ErrorKind> arg_date_text(Args args, std::size_t pos,
                                                                       const EvalContext& context);

// The weekday of a day: 0 Sunday … 6 Saturday.
inline int weekday_of(std::int64_t day, bool date1904) noexcept {
    const std::int64_t w = (day - (date1904 ? 1 : 0) + 6) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

// The calendar date of a day, or nothing (a 1904 serial past 9999).
std::optional<DateTimeParts> split_day(std::int64_t day, bool date1904) noexcept;

// The serial of a date as a whole day, or nothing.
std::optional<std::int64_t> day_of_date(bool date1904, std::int64_t year, std::int64_t month,
                                        std::int64_t day) noexcept;

// The month's length, for a month known to be valid.
int month_length(std::int64_t year, std::int64_t month) noexcept;

// Gregorian leap year (1900 is not one).
constexpr bool is_leap_year(std::int64_t year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace calvix::functions
