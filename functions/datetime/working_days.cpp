// functions/datetime/working_days.cpp — NETWORKDAYS, NETWORKDAYS.INTL,
// WORKDAY and WORKDAY.INTL.
//
// Both count whole weeks by multiplication (W working days in every seven
// calendar days) and step single days only for the remainder, so a span of
// millions of days costs a handful of steps plus one pass over the holidays.
#include "functions/datetime/working_days.h"

#include <algorithm>
#include <cmath>

#include "functions/datetime/date_args.h"
#include "functions/datetime/date_functions.h"
#include "functions/limits.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Counts the working days between two dates and finds the date a number of working days away. Each
// worksheet function builds a calendar from a weekend mask and the date system, then hands it to
// one of two shared routines along with the position of the holidays argument. Weekends are
// settled by the mask alone; holidays are a sorted list of distinct days, corrected for
// afterwards. The routines rely on that order and distinctness.
constexpr std::int64_t kMaxWorkdayShift = 10'000'000;

// The masks of the numeric weekend codes 1–7 (two days) and 11–17 (one day).
WeekendMask mask_of_code(std::int64_t code) noexcept {
    WeekendMask mask;
    // A new mask already marks Saturday and Sunday, so it must be cleared before the code's own
    // days are set.
    mask.weekend.fill(false);
    if (code >= 1 && code <= 7) {
        // Code 1 is Saturday and Sunday, 2 Sunday and Monday, … 7 Friday and Saturday.
        mask.weekend[(code + 5) % 7] = true;
        mask.weekend[(code + 6) % 7] = true;
    } else {
        // Code 11 is Sunday, 12 Monday, … 17 Saturday.
        mask.weekend[code - 11] = true;
    }
    return mask;
}

[[nodiscard]] calvix::Expected<WeekendMask, ErrorKind> mask_of_text(std::string_view text) {
    if (text.size() != 7) return std::unexpected(ErrorKind::Value);
    WeekendMask mask;
    for (std::size_t i = 0; i < 7; ++i) {
        if (text[i] != '0' && text[i] != '1') return std::unexpected(ErrorKind::Value);
        // The text runs Monday … Sunday; the mask Sunday … Saturday.
        mask.weekend[(i + 1) % 7] = text[i] == '1';
    }
    return mask;
}

// Keeps the mask and the date system together, because the same serial falls on different weekdays
// in the two systems. Holidays are not considered here.
struct Calendar {
    WeekendMask mask;
    bool date1904 = false;

    bool is_working(std::int64_t day) const noexcept {
        return !mask.weekend[weekday_of(day, date1904)];
    }
};

// Holidays in [lo, hi] that fall on working days.
std::int64_t working_holidays(const Calendar& cal, const std::vector<std::int64_t>& holidays,
                              std::int64_t lo, std::int64_t hi) {
    // The binary search needs the sorted list from holiday_list, and a repeated day would be
    // counted twice. Holidays on weekend days are left out because the caller never counted those
    // days.
    auto first = std::lower_bound(holidays.begin(), holidays.end(), lo);
    std::int64_t n = 0;
    for (auto it = first; it != holidays.end() && *it <= hi; ++it) n += cal.is_working(*it) ? 1 : 0;
    return n;
}

FnResult network_days(Args args, const Calendar& cal, std::size_t holidays_pos) {
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, cal.date1904);
    if (!s) return s.error();
    calvix::Expected<std::int64_t, ErrorKind> e = arg_day(args, 1, cal.date1904);
    if (!e) return e.error();
    calvix::Expected<std::vector<std::int64_t>, ErrorKind> holidays =
        holiday_list(args, holidays_pos, cal.date1904);
    if (!holidays) return holidays.error();
    const std::int64_t lo = std::min(*s, *e);
    const std::int64_t hi = std::max(*s, *e);
    // Both end dates count, hence the + 1. Any seven days in a row hold the same number of working
    // days, whatever day they start on.
    const std::int64_t weeks = (hi - lo + 1) / 7;
    std::int64_t count = cal.mask.working_days_per_week() * weeks;
    // Walks the at most six days left over. For 1 to 31 January 2024 there are 4 weeks with 20
    // working days, and the 29th to 31st add 3, giving 23.
    for (std::int64_t day = lo + 7 * weeks; day <= hi; ++day) count += cal.is_working(day) ? 1 : 0;
    count -= working_holidays(cal, *holidays, lo, hi);
    // The count is made on the sorted dates; the sign alone records that the end came before the
    // start.
    return static_cast<double>(*e < *s ? -count : count);
}

FnResult workday_shift(Args args, const Calendar& cal, std::size_t holidays_pos) {
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, cal.date1904);
    if (!s) return s.error();
    calvix::Expected<double, ErrorKind> days = arg_number(args, 1);
    if (!days) return days.error();
    const double d = std::trunc(*days);
    // Written as a negated <= so that NaN is refused too, before the cast to an integer below.
    if (!(std::fabs(d) <= static_cast<double>(kMaxWorkdayShift))) return ErrorKind::Num;
    calvix::Expected<std::vector<std::int64_t>, ErrorKind> holidays =
        holiday_list(args, holidays_pos, cal.date1904);
    if (!holidays) return holidays.error();
    const std::int64_t per_week = cal.mask.working_days_per_week();
    // With no working day in the week, the division by per_week and the day-by-day walk below
    // could not work.
    if (per_week == 0) return ErrorKind::Value;
    // A shift of 0 returns the start date even on a weekend or holiday, but only after the
    // holidays and the mask have passed their checks.
    if (d == 0) return static_cast<double>(*s);

    const std::int64_t dir = d > 0 ? 1 : -1;
    std::int64_t left = static_cast<std::int64_t>(std::fabs(d));
    std::int64_t c = *s;
    while (left > 0) {
        // The - 1 always leaves at least one day to walk, so the result lands on a working day.
        // With 5 days left and 5 per week, q is 0; a jump of a full week from a Saturday would end
        // on a Saturday.
        const std::int64_t q = (left - 1) / per_week;
        std::int64_t c2 = c + 7 * q * dir;
        left -= q * per_week;
        while (left > 0) {
            c2 += dir;
            if (cal.is_working(c2)) --left;
        }
        // The holidays just stepped over on working days must be made up.
        left = dir > 0 ? working_holidays(cal, *holidays, c + 1, c2)
                       : working_holidays(cal, *holidays, c2, c - 1);
        c = c2;
        // Tested after each pass, so a walk that leaves the serial range ends in an error and does
        // not go on making up holidays.
        if (c < 0 || c >= static_cast<std::int64_t>(kSerialLimit)) return ErrorKind::Num;
    }
    return static_cast<double>(c);
}

}  // namespace

calvix::Expected<WeekendMask, ErrorKind> arg_weekend(Args args, std::size_t pos) {
    if (pos >= args.size()) return WeekendMask{};
    const FunctionArg& arg = args[pos];
    const Value v = arg.value.to_scalar();
    // An omitted argument takes the default, but a blank cell reached by reference does not and is
    // read as a number below.
    if (v.is_empty() && !arg.from_reference) return WeekendMask{};
    // Text is tested before numbers, so the text "1" is a mask of the wrong length and gives
    // #VALUE!, not code 1.
    if (v.is_text()) return mask_of_text(v.as_text());
    if (v.is_error()) return std::unexpected(v.as_error());
    calvix::Expected<double, ErrorKind> x = v.to_number_1900();
    if (!x) return std::unexpected(x.error());
    // Refuses NaN and huge values before the cast. Fractions are cut off afterwards, so 1.9 is
    // code 1.
    if (!(std::fabs(*x) <= kMaxExactWhole)) return std::unexpected(ErrorKind::Num);
    const auto code = static_cast<std::int64_t>(std::trunc(*x));
    if ((code >= 1 && code <= 7) || (code >= 11 && code <= 17)) return mask_of_code(code);
    return std::unexpected(ErrorKind::Num);
}

calvix::Expected<std::vector<std::int64_t>, ErrorKind> holiday_list(Args args, std::size_t pos,
                                                                    bool date1904) {
    std::vector<std::int64_t> days;
    if (pos >= args.size()) return days;
    const Value& arg = args[pos].value;
    // Adds one element to days and returns the error if it cannot; an empty result means it was
    // added or skipped.
    auto add = [&](const Value& e) -> std::optional<ErrorKind> {
        if (e.is_empty()) return std::nullopt;
        if (e.is_error()) return e.as_error();
        calvix::Expected<double, ErrorKind> x = e.to_number(date1904);
        if (!x) return x.error();
        if (!(*x >= 0.0 && *x < kSerialLimit)) return ErrorKind::Num;
        // The time of day is dropped, so 45000.5 marks day 45000 as a holiday.
        days.push_back(static_cast<std::int64_t>(std::floor(*x)));
        return std::nullopt;
    };
    if (arg.is_array()) {
        const std::vector<Value>& data = arg.as_array().data;
        days.reserve(data.size());
        for (const Value& e : data) {
            if (std::optional<ErrorKind> failure = add(e)) return std::unexpected(*failure);
        }
    } else if (std::optional<ErrorKind> failure = add(arg)) {
        return std::unexpected(*failure);
    }
    // std::unique removes only neighbouring repeats, so the sort has to come first.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

Value fn_networkdays(Args args, EvalContext& context) {
    return finish_result(network_days(args, Calendar{WeekendMask{}, context.is_1904()}, 2));
}

Value fn_networkdays_intl(Args args, EvalContext& context) {
    // The weekend argument is read before the dates, so its error wins over a bad date. It takes
    // position 2, which moves the holidays to position 3.
    calvix::Expected<WeekendMask, ErrorKind> mask = arg_weekend(args, 2);
    if (!mask) return finish_result(mask.error());
    return finish_result(network_days(args, Calendar{*mask, context.is_1904()}, 3));
}

Value fn_workday(Args args, EvalContext& context) {
    return finish_result(workday_shift(args, Calendar{WeekendMask{}, context.is_1904()}, 2));
}

Value fn_workday_intl(Args args, EvalContext& context) {
    calvix::Expected<WeekendMask, ErrorKind> mask = arg_weekend(args, 2);
    if (!mask) return finish_result(mask.error());
    return finish_result(workday_shift(args, Calendar{*mask, context.is_1904()}, 3));
}

}  // namespace calvix::functions
