// functions/datetime/month_shift.cpp — EDATE and EOMONTH: whole-month shifts.
#include "functions/datetime/date_args.h"
#include "functions/datetime/date_functions.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Shifts a date by whole months, either keeping the day of the month or going to the month's end.
// Both worksheet functions share one routine and differ only in a flag. It splits the serial, does
// the arithmetic on a running month count, and builds a new serial from the result. The limit here
// is wider than the 97,200 months from 1900 to 9999, so it refuses no shift that could succeed.
constexpr std::int64_t kMaxMonthShift = 200'000;

Value shift_to_month(Args args, const EvalContext& context, bool to_month_end) {
    const bool date1904 = context.is_1904();
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, date1904);
    if (!s) return finish_result(s.error());
    std::optional<DateTimeParts> d = split_day(*s, date1904);
    if (!d) return finish_result(ErrorKind::Num);
    // Read after the date has been split, so a bad date takes precedence over a bad month count.
    calvix::Expected<std::int64_t, ErrorKind> k = arg_whole(args, 1);
    if (!k) return finish_result(k.error());
    if (*k > kMaxMonthShift || *k < -kMaxMonthShift) return finish_result(ErrorKind::Num);
    const std::int64_t total = std::int64_t{d->year} * 12 + (d->month - 1) + *k;
    // total stays positive: the year is at least 1900 and |k| is bounded.
    const std::int64_t year = total / 12;
    const std::int64_t month = total % 12 + 1;
    // Comes before month_length, so the year and month of an out-of-range shift are never used.
    if (year < 1'900 || year > 9'999) return finish_result(ErrorKind::Num);
    const std::int64_t length = month_length(year, month);
    // 31 January plus one month gives 29 February in 2024 and 28 February in 2023.
    const std::int64_t day = to_month_end ? length : std::min<std::int64_t>(d->day, length);
    std::optional<std::int64_t> serial = day_of_date(date1904, year, month, day);
    if (!serial) return finish_result(ErrorKind::Num);
    return finish_result(static_cast<double>(*serial));
}

}  // namespace

Value fn_edate(Args args, EvalContext& context) {
    return shift_to_month(args, context, false);
}

Value fn_eomonth(Args args, EvalContext& context) {
    return shift_to_month(args, context, true);
}

}  // namespace calvix::functions
