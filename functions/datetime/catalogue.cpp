// functions/datetime/catalogue.cpp — the rows of the date and time section.
#include "functions/datetime/catalogue.h"

#include "functions/datetime/date_functions.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;

// A DateTime row with the given argument kinds and single-cell rule.
FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  std::uint32_t min_args, std::uint32_t max_args, std::vector<ArgKind> kinds,
                  FunctionImpl implementation, std::string_view single_cell_rule = {}) {
    FunctionEntry made = section_row(name, signature, description, min_args, max_args,
                                     kinds.front(), FunctionCategory::DateTime, implementation);
    made.arg_kinds = std::move(kinds);
    made.single_cell_rule = single_cell_rule;
    return made;
}

// NOW and TODAY read the clock: a formula holding them is recalculated every
// time.
FunctionEntry made_volatile(FunctionEntry made) {
    made.is_volatile = true;
    return made;
}

}  // namespace

std::vector<FunctionEntry> datetime_section() {
    // clang-format off
    return {
        row("DATE", "DATE(year, month, day)", "Builds a date serial number from a year, month and day.", 3, 3, {S}, fn_date),
        row("TIME", "TIME(hour, minute, second)", "Builds a time (a fraction of a day) from hours, minutes and seconds.", 3, 3, {S}, fn_time),
        row("YEAR", "YEAR(serial_number)", "Returns the year of a date.", 1, 1, {S}, fn_year),
        row("MONTH", "MONTH(serial_number)", "Returns the month (1-12) of a date.", 1, 1, {S}, fn_month),
        row("DAY", "DAY(serial_number)", "Returns the day of the month of a date.", 1, 1, {S}, fn_day),
        row("HOUR", "HOUR(serial_number)", "Returns the hour (0-23) of a time.", 1, 1, {S}, fn_hour),
        row("MINUTE", "MINUTE(serial_number)", "Returns the minute (0-59) of a time.", 1, 1, {S}, fn_minute),
        row("SECOND", "SECOND(serial_number)", "Returns the second (0-59) of a time.", 1, 1, {S}, fn_second),
        made_volatile(row("NOW", "NOW()", "Returns the current date and time.", 0, 0, {S}, fn_now)),
        made_volatile(row("TODAY", "TODAY()", "Returns the current date.", 0, 0, {S}, fn_today)),
        row("WEEKDAY", "WEEKDAY(serial_number, [return_type])", "Returns the day of the week of a date as a number.", 1, 2, {S}, fn_weekday),
        row("WEEKNUM", "WEEKNUM(serial_number, [return_type])", "Returns the week number of a date within its year.", 1, 2, {S}, fn_weeknum, "1"),
        row("ISOWEEKNUM", "ISOWEEKNUM(date)", "Returns the ISO 8601 week number of a date.", 1, 1, {S}, fn_isoweeknum),
        row("EDATE", "EDATE(start_date, months)", "Returns the date a number of months before or after a date.", 2, 2, {S}, fn_edate, "1"),
        row("EOMONTH", "EOMONTH(start_date, months)", "Returns the last day of the month a number of months away.", 2, 2, {S}, fn_eomonth, "1"),
        row("DATEDIF", "DATEDIF(start_date, end_date, unit)", "Counts whole years, months or days between two dates. unit: Y, M, D, MD, YM or YD.", 3, 3, {S}, fn_datedif),
        row("DATEVALUE", "DATEVALUE(date_text)", "Converts a date written as text into a date serial number.", 1, 1, {S}, fn_datevalue),
        row("TIMEVALUE", "TIMEVALUE(time_text)", "Converts a time written as text into a fraction of a day.", 1, 1, {S}, fn_timevalue),
        row("DAYS", "DAYS(end_date, start_date)", "Returns the number of days between two dates.", 2, 2, {S}, fn_days),
        row("DAYS360", "DAYS360(start_date, end_date, [method])", "Counts days between two dates on a 360-day year (US or European method).", 2, 3, {S}, fn_days360),
        row("NETWORKDAYS", "NETWORKDAYS(start_date, end_date, [holidays])", "Counts working days (Monday to Friday) between two dates, excluding holidays.", 2, 3, {S, S, W}, fn_networkdays, "110"),
        row("NETWORKDAYS.INTL", "NETWORKDAYS.INTL(start_date, end_date, [weekend], [holidays])", "Counts working days between two dates with a custom weekend, excluding holidays.", 2, 4, {S, S, S, W}, fn_networkdays_intl, "1100"),
        row("WORKDAY", "WORKDAY(start_date, days, [holidays])", "Returns the date a number of working days before or after a date.", 2, 3, {S, S, W}, fn_workday, "110"),
        row("WORKDAY.INTL", "WORKDAY.INTL(start_date, days, [weekend], [holidays])", "Returns the date a number of working days away with a custom weekend.", 2, 4, {S, S, S, W}, fn_workday_intl, "1100"),
        row("YEARFRAC", "YEARFRAC(start_date, end_date, [basis])", "Returns the fraction of a year between two dates under a day-count basis.", 2, 3, {S}, fn_yearfrac, "1"),
    };
    // clang-format on
}

}  // namespace calvix::functions
