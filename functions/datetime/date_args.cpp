// functions/datetime/date_args.cpp — date argument readers and calendar helpers.
#include "functions/datetime/date_args.h"

#include <cmath>

#include "core/cell_input.h"
#include "core/clock.h"
#include "functions/limits.h"

namespace calvix::functions {

// Reads worksheet arguments as serials, days, whole numbers or typed dates, and wraps the calendar
// routines for the date functions. Readers return either the value or the error kind the function
// should give, so callers test the result and pass the error on. arg_day builds on arg_serial and
// inherits its range check, while arg_whole and arg_whole_or share whole_of and accept negative
// numbers. arg_date_text goes another way, through the cell input parser and the format it
// implies. The calendar helpers report an impossible date as an empty optional, except
// month_length, which always gives a number.
calvix::Expected<double, ErrorKind> arg_serial(Args args, std::size_t pos, bool date1904) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    calvix::Expected<double, ErrorKind> x = args[pos].value.to_number(date1904);
    if (!x) return x;
    // Written so that NaN fails too.
    if (!(*x >= 0.0 && *x < kSerialLimit)) return std::unexpected(ErrorKind::Num);
    return *x;
}

// 45000.75 gives 45000, dropping the time of day. arg_serial has already limited the value, so the
// cast cannot overflow.
calvix::Expected<std::int64_t, ErrorKind> arg_day(Args args, std::size_t pos, bool date1904) {
    calvix::Expected<double, ErrorKind> x = arg_serial(args, pos, date1904);
    if (!x) return std::unexpected(x.error());
    return static_cast<std::int64_t>(std::floor(*x));
}

namespace {

// The negated comparison turns NaN and infinities into #NUM! as well, and it must precede the
// cast, which is undefined for a double outside the integer's range. Truncation takes -2.7 to -2,
// where floor would give -3.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> whole_of(
    calvix::Expected<double, ErrorKind> x) {
    if (!x) return std::unexpected(x.error());
    if (!(std::fabs(*x) <= kMaxExactWhole)) return std::unexpected(ErrorKind::Num);
    return static_cast<std::int64_t>(std::trunc(*x));
}

// "h:mm" returns true and leaves has_date alone; "d/m/yyyy" returns true and sets it. The letter m
// can mean month or minute, so it decides nothing. has_date is never cleared here, so the caller
// must pass it in as false, and the loop runs to the end because a day or year may follow an hour.
bool shows_date_or_time(std::string_view format, bool& has_date) noexcept {
    bool any = false;
    for (char c : format) {
        if (c == 'd' || c == 'D' || c == 'y' || c == 'Y') {
            has_date = true;
            any = true;
        } else if (c == 'h' || c == 'H') {
            any = true;
        }
    }
    return any;
}

}  // namespace

calvix::Expected<std::int64_t, ErrorKind> arg_whole(Args args, std::size_t pos) {
    return whole_of(arg_number(args, pos));
}

calvix::Expected<std::int64_t, ErrorKind> arg_whole_or(Args args, std::size_t pos,
                                                       std::int64_t fallback) {
    // Only a position past the end takes the fallback, which is returned unchecked; an argument
    // that is present is read even when blank.
    if (pos >= args.size()) return fallback;
    return whole_of(arg_number(args, pos));
}

calvix::Expected<DateTextValue, ErrorKind> arg_date_text(Args args, std::size_t pos,
                                                         const EvalContext& context) {
    if (pos >= args.size()) return std::unexpected(ErrorKind::Value);
    // An error in the argument is returned as its own kind, ahead of the test that turns other
    // non-texts, numbers included, into #VALUE!.
    const Value v = args[pos].value.to_scalar();
    if (v.is_error()) return std::unexpected(v.as_error());
    if (!v.is_text()) return std::unexpected(ErrorKind::Value);
    // A date typed without a year takes the year of the evaluation's clock,
    // never the system's.
    const FixedClock clock((context.now() - static_cast<double>(kUnixEpochSerial1900)) *
                           kMillisPerDay);
    // The clock holds milliseconds since the Unix epoch: the epoch's serial is subtracted from
    // now() and the days are scaled, so noon on the epoch day gives half of kMillisPerDay.
    CellInput input = parse_cell_input(v.as_text(), context.is_1904(), clock);
    DateTextValue out;
    // The order matters: `format` is dereferenced only once it is known to exist, and the last
    // test also fills out.has_date. A text read as a bare number, with no date or time format,
    // ends as #VALUE!.
    if (!input.value.is_number() || !input.format ||
        !shows_date_or_time(*input.format, out.has_date)) {
        return std::unexpected(ErrorKind::Value);
    }
    out.number = input.value.as_number();
    return out;
}

std::optional<DateTimeParts> split_day(std::int64_t day, bool date1904) noexcept {
    return serial_to_datetime(date1904, static_cast<double>(day));
}

std::optional<std::int64_t> day_of_date(bool date1904, std::int64_t year, std::int64_t month,
                                        std::int64_t day) noexcept {
    std::optional<double> s = date_to_serial(date1904, year, month, day);
    if (!s) return std::nullopt;
    return static_cast<std::int64_t>(*s);
}

// When days_in_month has no answer the result is 31 rather than a failure, and the arguments are
// narrowed to 32 bits unchecked, so callers pass a month from 1 to 12 and a year taken from a real
// date.
int month_length(std::int64_t year, std::int64_t month) noexcept {
    return days_in_month(static_cast<std::int32_t>(year), static_cast<std::int32_t>(month))
        .value_or(31);
}

}  // namespace calvix::functions
