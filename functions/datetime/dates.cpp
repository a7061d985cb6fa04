// functions/datetime/dates.cpp — DATE, TIME, YEAR, MONTH, DAY, HOUR, MINUTE,
// SECOND, NOW, TODAY, DATEVALUE, TIMEVALUE and DAYS.
#include <cmath>

#include "functions/datetime/date_args.h"
#include "functions/datetime/date_functions.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Turns worksheet arguments into date and time serials, and serials back into calendar and clock
// parts. A serial holds the day in its whole part and the time of day in its fraction, so the
// functions here mostly read an argument, split one of the two off and pass the number on.
// Argument errors return at once, so the leftmost bad argument decides the result. The workbook's
// date system comes from the context and has to be the same for reading and splitting.
constexpr std::int64_t kSecondsPerDay = 86'400;
// The serial distance between the two systems' first days.
constexpr double k1904Offset = 1'462.0;

// The seconds of the time of day of x, rounded half away from zero; a time
// that rounds up to a full day counts as 0.
std::int64_t seconds_of_day(double x) noexcept {
    // Subtracting the floor rather than truncating keeps the fraction non-negative for a negative
    // x.
    const auto t = static_cast<std::int64_t>(
        std::round((x - std::floor(x)) * static_cast<double>(kSecondsPerDay)));
    // 0.999999 gives 86399.91, which rounds to 86400 and so becomes 0, keeping the hour within 0
    // to 23.
    return t >= kSecondsPerDay ? 0 : t;
}

enum class DatePart { Year, Month, Day };

// Day leaves the switch by break and is served by the last return, so every path returns a value.
Value date_part(Args args, const EvalContext& context, DatePart part) {
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, context.is_1904());
    if (!s) return finish_result(s.error());
    std::optional<DateTimeParts> d = split_day(*s, context.is_1904());
    if (!d) return finish_result(ErrorKind::Num);
    switch (part) {
        case DatePart::Year:
            return finish_result(static_cast<double>(d->year));
        case DatePart::Month:
            return finish_result(static_cast<double>(d->month));
        case DatePart::Day:
            break;
    }
    return finish_result(static_cast<double>(d->day));
}

// Divides the seconds of the day by the unit, then wraps by modulus; a modulus of 0 means no wrap.
// For 0.52 the seconds are 44928: hour 44928 / 3600 = 12, minute 748 % 60 = 28, second 44928 % 60
// = 48.
Value time_part(Args args, const EvalContext& context, std::int64_t divisor, std::int64_t modulus) {
    calvix::Expected<double, ErrorKind> x = arg_serial(args, 0, context.is_1904());
    if (!x) return finish_result(x.error());
    const std::int64_t t = seconds_of_day(*x) / divisor;
    return finish_result(static_cast<double>(modulus > 0 ? t % modulus : t));
}

// The evaluation's moment in the workbook's system.
double now_serial(const EvalContext& context) {
    return context.now() - (context.is_1904() ? k1904Offset : 0.0);
}

}  // namespace

Value fn_date(Args args, EvalContext& context) {
    std::int64_t parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        calvix::Expected<std::int64_t, ErrorKind> n = arg_whole(args, i);
        if (!n) return finish_result(n.error());
        parts[i] = *n;
    }
    const auto [year, month, day] = parts;
    // Only the year is held to calendar limits. Month and day may be zero, negative or past the
    // usual range and go on to date_to_serial as they are.
    if (year < 0 || year > 9'999 || std::llabs(month) > 1'000'000 ||
        std::llabs(day) > 100'000'000) {
        return finish_result(ErrorKind::Num);
    }
    std::optional<double> s = date_to_serial(context.is_1904(), year, month, day);
    if (!s) return finish_result(ErrorKind::Num);
    return finish_result(*s);
}

Value fn_time(Args args, EvalContext&) {
    double parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        calvix::Expected<double, ErrorKind> n = arg_number(args, i);
        if (!n) return finish_result(n.error());
        parts[i] = std::trunc(*n);
    }
    // NaN fails the comparison and is caught by finish_result.
    for (double p : parts) {
        if (p > 32'767.0) return finish_result(ErrorKind::Num);
    }
    // Single parts may be negative as long as the sum is not: 1 hour and -30 minutes give 1800
    // seconds.
    const double total = parts[0] * 3'600.0 + parts[1] * 60.0 + parts[2];
    if (total < 0) return finish_result(ErrorKind::Num);
    // Whole days are dropped: 27 hours are 97200 seconds, fmod leaves 10800, and the result is
    // 0.125.
    return finish_result(std::fmod(total, static_cast<double>(kSecondsPerDay)) /
                         static_cast<double>(kSecondsPerDay));
}

Value fn_year(Args args, EvalContext& context) {
    return date_part(args, context, DatePart::Year);
}
Value fn_month(Args args, EvalContext& context) {
    return date_part(args, context, DatePart::Month);
}
Value fn_day(Args args, EvalContext& context) {
    return date_part(args, context, DatePart::Day);
}

Value fn_hour(Args args, EvalContext& context) {
    // No modulus is needed, since seconds_of_day stays below 86400 and the quotient cannot pass
    // 23.
    return time_part(args, context, 3'600, 0);
}
Value fn_minute(Args args, EvalContext& context) {
    return time_part(args, context, 60, 60);
}
Value fn_second(Args args, EvalContext& context) {
    return time_part(args, context, 1, 60);
}

Value fn_now(Args, EvalContext& context) {
    return finish_result(now_serial(context));
}

Value fn_today(Args, EvalContext& context) {
    return finish_result(std::floor(now_serial(context)));
}

Value fn_datevalue(Args args, EvalContext& context) {
    calvix::Expected<DateTextValue, ErrorKind> d = arg_date_text(args, 0, context);
    if (!d) return finish_result(d.error());
    // A time alone is not a date.
    if (!d->has_date) return finish_result(ErrorKind::Value);
    return finish_result(std::floor(d->number));
}

Value fn_timevalue(Args args, EvalContext& context) {
    calvix::Expected<DateTextValue, ErrorKind> d = arg_date_text(args, 0, context);
    if (!d) return finish_result(d.error());
    // There is no has_date test here: a text with both date and time is accepted and keeps only
    // its time.
    return finish_result(d->number - std::floor(d->number));
}

Value fn_days(Args args, EvalContext& context) {
    // The later date is the first argument, so days 10 and 3 give 7, and the reverse order gives
    // -7.
    calvix::Expected<std::int64_t, ErrorKind> end = arg_day(args, 0, context.is_1904());
    if (!end) return finish_result(end.error());
    calvix::Expected<std::int64_t, ErrorKind> start = arg_day(args, 1, context.is_1904());
    if (!start) return finish_result(start.error());
    return finish_result(static_cast<double>(*end - *start));
}

}  // namespace calvix::functions
