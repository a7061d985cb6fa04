// functions/datetime/weeks.cpp — WEEKDAY, WEEKNUM and ISOWEEKNUM.
#include <cmath>

#include "functions/datetime/date_args.h"
#include "functions/datetime/date_functions.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Derives weekday numbers and week numbers from day serials. Weekdays count from 0 for Sunday, and
// the numbering type given by the user rotates that count to another first day. Week numbers come
// from the distance to 1 January, or for ISO weeks from the distance between the week's Thursday
// and 1 January of that Thursday's year. Division and remainder round towards minus infinity, so a
// day before the reference date still falls in the right week.
std::int64_t floor_div7(std::int64_t a) noexcept {
    std::int64_t q = a / 7;
    if (a % 7 != 0 && a < 0) --q;
    return q;
}

// The result is 0 to 6 for negative input too: -3 gives 4.
std::int64_t mod7(std::int64_t a) noexcept {
    const std::int64_t r = a % 7;
    return r < 0 ? r + 7 : r;
}

struct DayAndType {
    std::int64_t day = 0;
    std::int64_t type = 1;
};

[[nodiscard]] calvix::Expected<DayAndType, ErrorKind> read_day_and_type(Args args, bool date1904) {
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, date1904);
    if (!s) return std::unexpected(s.error());
    // The type defaults to 1 and is only read here; each caller decides which types it accepts.
    calvix::Expected<std::int64_t, ErrorKind> type = arg_whole_or(args, 1, 1);
    if (!type) return std::unexpected(type.error());
    return DayAndType{*s, *type};
}

// The ISO 8601 week number of a day.
FnResult iso_week(std::int64_t s, bool date1904) {
    // Rotates the weekday so that Monday is 0 and Sunday 6. An ISO week belongs to the year that
    // holds its Thursday, hence the step to that day.
    const std::int64_t iwd = (weekday_of(s, date1904) + 6) % 7;
    const std::int64_t thursday = s - iwd + 3;
    // The first day has serial 0 in the 1904 system and 1 in the 1900 system; f carries this
    // difference into both constants below.
    const std::int64_t f = date1904 ? 1 : 0;
    // The Thursday lies before the system's first day: its year is the one
    // before, which the calendar cannot split.
    if (thursday < 1 - f) return static_cast<double>(floor_div7(thursday + 364 + f) + 1);
    std::optional<DateTimeParts> d = split_day(thursday, date1904);
    if (!d) return ErrorKind::Num;
    std::optional<std::int64_t> jan1 = day_of_date(date1904, d->year, 1, 1);
    if (!jan1) return ErrorKind::Num;
    return static_cast<double>(floor_div7(thursday - *jan1) + 1);
}

}  // namespace

Value fn_weekday(Args args, EvalContext& context) {
    calvix::Expected<DayAndType, ErrorKind> read = read_day_and_type(args, context.is_1904());
    if (!read) return finish_result(read.error());
    const std::int64_t wd = weekday_of(read->day, context.is_1904());
    const std::int64_t type = read->type;
    if (type == 1 || type == 17) return finish_result(static_cast<double>(wd + 1));
    if (type == 2 || type == 11) return finish_result(static_cast<double>(wd == 0 ? 7 : wd));
    if (type == 3) return finish_result(static_cast<double>(wd == 0 ? 6 : wd - 1));
    // type - 10 is the weekday that counts as 1. For type 12 that is Tuesday (2), so Monday gives
    // mod7(-1) + 1 = 7.
    if (type >= 12 && type <= 16)
        return finish_result(static_cast<double>(mod7(wd - (type - 10)) + 1));
    return finish_result(ErrorKind::Num);
}

Value fn_weeknum(Args args, EvalContext& context) {
    const bool date1904 = context.is_1904();
    calvix::Expected<DayAndType, ErrorKind> read = read_day_and_type(args, date1904);
    if (!read) return finish_result(read.error());
    const std::int64_t s = read->day;
    const std::int64_t type = read->type;
    // The ISO numbering shares nothing with the base and lead arithmetic, so it leaves before the
    // type is mapped.
    if (type == 21) return finish_result(iso_week(s, date1904));
    // base is 7 minus the weekday that starts the week, so that adding the weekday of 1 January
    // yields the days since that start.
    std::int64_t base = 0;
    if (type == 1 || type == 17) {
        base = 7;
    } else if (type == 2 || type == 11) {
        base = 6;
    } else if (type >= 12 && type <= 16) {
        base = 17 - type;
    } else {
        return finish_result(ErrorKind::Num);
    }
    std::optional<DateTimeParts> d = split_day(s, date1904);
    if (!d) return finish_result(ErrorKind::Num);
    std::optional<std::int64_t> jan1 = day_of_date(date1904, d->year, 1, 1);
    if (!jan1) return finish_result(ErrorKind::Num);
    // lead is the number of days in the first week that precede 1 January. In 2024, which starts
    // on a Monday, type 1 has lead 1, so 7 January gives (6 + 1) / 7 + 1 = week 2; type 2 has lead
    // 0 and gives week 1.
    const std::int64_t lead = mod7(base + weekday_of(*jan1, date1904));
    return finish_result(static_cast<double>(floor_div7(s - *jan1 + lead) + 1));
}

Value fn_isoweeknum(Args args, EvalContext& context) {
    calvix::Expected<std::int64_t, ErrorKind> s = arg_day(args, 0, context.is_1904());
    if (!s) return finish_result(s.error());
    return finish_result(iso_week(*s, context.is_1904()));
}

}  // namespace calvix::functions
