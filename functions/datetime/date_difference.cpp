// functions/datetime/date_difference.cpp — DATEDIF, DAYS360 and YEARFRAC.
#include <algorithm>
#include <cmath>
#include <string>

#include "functions/datetime/date_args.h"
#include "functions/datetime/date_functions.h"
#include "functions/datetime/day_count.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Computes the distance between two dates as DATEDIF units, days of a 360-day year or a fraction
// of a year. Each fn_ wrapper takes the date system from the context, calls its worker and passes
// the value or error kind to finish_result. The workers begin with read_two_days, which reads the
// first date before the second, so an error in the first wins. They then split the days into
// calendar parts and give #NUM! where that fails. Only datedif rejects a reversed pair: days360
// gives a signed count and yearfrac sorts the two days.
[[nodiscard]] calvix::Expected<std::pair<std::int64_t, std::int64_t>, ErrorKind> read_two_days(
    Args args, bool date1904) {
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, date1904);
    if (!s) return std::unexpected(s.error());
    calvix::Expected<std::int64_t, ErrorKind> e = arg_day(args, 1, date1904);
    if (!e) return std::unexpected(e.error());
    return std::pair{*s, *e};
}

// Errors come in a fixed order: the two dates, a missing unit, an unreadable unit, then reversed
// dates. The unit is put in upper case first, so "ym" works like "YM".
FnResult datedif(Args args, bool date1904) {
    auto days = read_two_days(args, date1904);
    if (!days) return days.error();
    const auto [s, e] = *days;
    if (args.size() < 3) return ErrorKind::Value;
    calvix::Expected<std::string, ErrorKind> unit = args[2].value.to_scalar().to_text();
    if (!unit) return unit.error();
    for (char& c : *unit) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // From here on the end is not before the start, so `months` cannot be negative and the
    // division and remainder below split it cleanly into years and months.
    if (e < s) return ErrorKind::Num;
    std::optional<DateTimeParts> a = split_day(s, date1904);
    std::optional<DateTimeParts> b = split_day(e, date1904);
    if (!a || !b) return ErrorKind::Num;
    std::int64_t months = std::int64_t{b->year - a->year} * 12 + (b->month - a->month);
    // A month counts only once its day is reached: 31 January to 1 March is 2 by month numbers,
    // but day 1 is before day 31, so 1 is left.
    if (b->day < a->day) --months;
    if (*unit == "Y") return static_cast<double>(months / 12);
    if (*unit == "M") return static_cast<double>(months);
    if (*unit == "D") return static_cast<double>(e - s);
    if (*unit == "YM") return static_cast<double>(months % 12);
    if (*unit == "MD") {
        std::int64_t diff = b->day - a->day;
        // Borrows the length of the month before the end date, which for January is December of
        // the previous year. From 20 January to 5 March 2023, 5 - 20 is -15, and February's 28
        // days make it 13.
        if (diff < 0) {
            const std::int64_t prev_year = b->month == 1 ? b->year - 1 : b->year;
            const std::int64_t prev_month = b->month == 1 ? 12 : b->month - 1;
            diff += month_length(prev_year, prev_month);
        }
        return static_cast<double>(diff);
    }
    if (*unit == "YD") {
        std::int64_t year = b->year;
        // Finds the last anniversary of the start on or before the end. From 15 November 2022 to
        // 10 February 2023 the anniversary in 2023 is still to come, so 15 November 2022 is used
        // and the result is 87.
        if (a->month > b->month || (a->month == b->month && b->day < a->day)) --year;
        // A start on 29 February has no anniversary in a common year, so it moves to the 28th; an
        // end on 1 March 2021 then gives 1.
        const std::int64_t day = std::min<std::int64_t>(a->day, month_length(year, a->month));
        std::optional<std::int64_t> anniversary = day_of_date(date1904, year, a->month, day);
        if (!anniversary) return ErrorKind::Num;
        return static_cast<double>(e - *anniversary);
    }
    return ErrorKind::Num;
}

FnResult days360(Args args, bool date1904) {
    auto days = read_two_days(args, date1904);
    if (!days) return days.error();
    std::optional<DateTimeParts> a = split_day(days->first, date1904);
    std::optional<DateTimeParts> b = split_day(days->second, date1904);
    if (!a || !b) return ErrorKind::Num;
    bool european = false;
    if (args.size() > 2) {
        calvix::Expected<bool, ErrorKind> m = args[2].value.to_scalar().to_bool();
        if (!m) return m.error();
        european = *m;
    }
    std::int64_t d1 = a->day;
    std::int64_t d2 = b->day;
    if (european) {
        d1 = std::min<std::int64_t>(d1, 30);
        d2 = std::min<std::int64_t>(d2, 30);
    } else {
        // The start is adjusted first because the next line tests the adjusted value. From 28
        // February to 31 March 2023 d1 becomes 30, which lets d2 drop to 30, and the count is 30.
        // The European branch leaves February alone and gives 32 for the same dates.
        if (d1 == 31 || (a->month == 2 && d1 >= month_length(a->year, 2))) d1 = 30;
        if (d2 == 31 && d1 >= 30) d2 = 30;
    }
    // Nothing orders the dates, so an end before the start gives a negative count.
    return static_cast<double>(std::int64_t{b->year - a->year} * 360 +
                               std::int64_t{b->month - a->month} * 30 + (d2 - d1));
}

FnResult yearfrac(Args args, bool date1904) {
    auto days = read_two_days(args, date1904);
    if (!days) return days.error();
    std::int64_t basis = 0;
    // Without a third argument basis 0 stands. Otherwise arg_whole truncates, so 2.9 selects basis
    // 2 and -0.5 becomes 0, which is accepted.
    if (!arg_omitted(args, 2)) {
        calvix::Expected<std::int64_t, ErrorKind> b = arg_whole(args, 2);
        if (!b) return b.error();
        basis = *b;
    }
    // Sorting makes the result the same whichever date is written first.
    const std::int64_t lo = std::min(days->first, days->second);
    const std::int64_t hi = std::max(days->first, days->second);
    if (!split_day(lo, date1904) || !split_day(hi, date1904)) return ErrorKind::Num;
    // Must stay ahead of the cast to int below, since arg_whole lets through whole numbers far too
    // large for one.
    if (basis < 0 || basis > 4) return ErrorKind::Num;
    calvix::Expected<double, ErrorKind> f =
        year_frac(date1904, lo, hi, static_cast<int>(basis), DayCountStyle::Worksheet);
    if (!f) return f.error();
    return *f;
}

}  // namespace

Value fn_datedif(Args args, EvalContext& context) {
    return finish_result(datedif(args, context.is_1904()));
}

Value fn_days360(Args args, EvalContext& context) {
    return finish_result(days360(args, context.is_1904()));
}

Value fn_yearfrac(Args args, EvalContext& context) {
    return finish_result(yearfrac(args, context.is_1904()));
}

}  // namespace calvix::functions
