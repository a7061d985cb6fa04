// functions/datetime/catalogue.cpp — the rows of the date and time section.
#include "functions/datetime/catalogue.h"

#include "functions/datetime/date_functions.h"

namespace calvix::functions {

namespace {

// Builds the table that ties each date and time function's name to its implementation, argument
// counts, help text and evaluation flags. The rows are plain data, and datetime_section returns a
// newly built vector on each call. Designated initializers must follow the field order of
// FunctionEntry, so a new field in a row has to go in its declared place or the table does not
// compile. A row's min_args and max_args have to agree with its signature, where brackets mark the
// optional arguments: WEEKDAY has one required and one optional, hence 1 and 2.
constexpr ArgKind S = ArgKind::Scalar;
// Used only for the holidays argument, which comes last in the four working-day rows. The position
// matters: NETWORKDAYS has it third, {S, S, W}, while NETWORKDAYS.INTL has the weekend before it
// and so needs {S, S, S, W}. The other rows give a single S however many arguments they take, as
// DATE does for three and NOW for none. Where a row has a single_cell_rule, its string is as long
// as the row's arg_kinds list, "110" for three kinds and "1100" for four, so an argument added to
// such a row touches both, along with max_args and the signature.
constexpr ArgKind W = ArgKind::Whole;

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> datetime_section() {
    // clang-format off
    return {
        {.name = "DATE", .arg_kinds = {S}, .signature = "DATE(year, month, day)", .description = "Builds a date serial number from a year, month and day.", .min_args = 3, .max_args = 3, .implementation = fn_date, .category = FunctionCategory::DateTime},
        {.name = "TIME", .arg_kinds = {S}, .signature = "TIME(hour, minute, second)", .description = "Builds a time (a fraction of a day) from hours, minutes and seconds.", .min_args = 3, .max_args = 3, .implementation = fn_time, .category = FunctionCategory::DateTime},
        {.name = "YEAR", .arg_kinds = {S}, .signature = "YEAR(serial_number)", .description = "Returns the year of a date.", .min_args = 1, .max_args = 1, .implementation = fn_year, .category = FunctionCategory::DateTime},
        {.name = "MONTH", .arg_kinds = {S}, .signature = "MONTH(serial_number)", .description = "Returns the month (1-12) of a date.", .min_args = 1, .max_args = 1, .implementation = fn_month, .category = FunctionCategory::DateTime},
        {.name = "DAY", .arg_kinds = {S}, .signature = "DAY(serial_number)", .description = "Returns the day of the month of a date.", .min_args = 1, .max_args = 1, .implementation = fn_day, .category = FunctionCategory::DateTime},
        {.name = "HOUR", .arg_kinds = {S}, .signature = "HOUR(serial_number)", .description = "Returns the hour (0-23) of a time.", .min_args = 1, .max_args = 1, .implementation = fn_hour, .category = FunctionCategory::DateTime},
        {.name = "MINUTE", .arg_kinds = {S}, .signature = "MINUTE(serial_number)", .description = "Returns the minute (0-59) of a time.", .min_args = 1, .max_args = 1, .implementation = fn_minute, .category = FunctionCategory::DateTime},
        {.name = "SECOND", .arg_kinds = {S}, .signature = "SECOND(serial_number)", .description = "Returns the second (0-59) of a time.", .min_args = 1, .max_args = 1, .implementation = fn_second, .category = FunctionCategory::DateTime},
        {.name = "NOW", .arg_kinds = {S}, .signature = "NOW()", .description = "Returns the current date and time.", .min_args = 0, .max_args = 0, .implementation = fn_now, .category = FunctionCategory::DateTime, .is_volatile = true},
        {.name = "TODAY", .arg_kinds = {S}, .signature = "TODAY()", .description = "Returns the current date.", .min_args = 0, .max_args = 0, .implementation = fn_today, .category = FunctionCategory::DateTime, .is_volatile = true},
        {.name = "WEEKDAY", .arg_kinds = {S}, .signature = "WEEKDAY(serial_number, [return_type])", .description = "Returns the day of the week of a date as a number.", .min_args = 1, .max_args = 2, .implementation = fn_weekday, .category = FunctionCategory::DateTime},
        {.name = "WEEKNUM", .arg_kinds = {S}, .signature = "WEEKNUM(serial_number, [return_type])", .description = "Returns the week number of a date within its year.", .min_args = 1, .max_args = 2, .implementation = fn_weeknum, .category = FunctionCategory::DateTime, .single_cell_rule = "1"},
        {.name = "ISOWEEKNUM", .arg_kinds = {S}, .signature = "ISOWEEKNUM(date)", .description = "Returns the ISO 8601 week number of a date.", .min_args = 1, .max_args = 1, .implementation = fn_isoweeknum, .category = FunctionCategory::DateTime},
        {.name = "EDATE", .arg_kinds = {S}, .signature = "EDATE(start_date, months)", .description = "Returns the date a number of months before or after a date.", .min_args = 2, .max_args = 2, .implementation = fn_edate, .category = FunctionCategory::DateTime, .single_cell_rule = "1"},
        {.name = "EOMONTH", .arg_kinds = {S}, .signature = "EOMONTH(start_date, months)", .description = "Returns the last day of the month a number of months away.", .min_args = 2, .max_args = 2, .implementation = fn_eomonth, .category = FunctionCategory::DateTime, .single_cell_rule = "1"},
        {.name = "DATEDIF", .arg_kinds = {S}, .signature = "DATEDIF(start_date, end_date, unit)", .description = "Counts whole years, months or days between two dates. unit: Y, M, D, MD, YM or YD.", .min_args = 3, .max_args = 3, .implementation = fn_datedif, .category = FunctionCategory::DateTime},
        {.name = "DATEVALUE", .arg_kinds = {S}, .signature = "DATEVALUE(date_text)", .description = "Converts a date written as text into a date serial number.", .min_args = 1, .max_args = 1, .implementation = fn_datevalue, .category = FunctionCategory::DateTime},
        {.name = "TIMEVALUE", .arg_kinds = {S}, .signature = "TIMEVALUE(time_text)", .description = "Converts a time written as text into a fraction of a day.", .min_args = 1, .max_args = 1, .implementation = fn_timevalue, .category = FunctionCategory::DateTime},
        {.name = "DAYS", .arg_kinds = {S}, .signature = "DAYS(end_date, start_date)", .description = "Returns the number of days between two dates.", .min_args = 2, .max_args = 2, .implementation = fn_days, .category = FunctionCategory::DateTime},
        {.name = "DAYS360", .arg_kinds = {S}, .signature = "DAYS360(start_date, end_date, [method])", .description = "Counts days between two dates on a 360-day year (US or European method).", .min_args = 2, .max_args = 3, .implementation = fn_days360, .category = FunctionCategory::DateTime},
        {.name = "NETWORKDAYS", .arg_kinds = {S, S, W}, .signature = "NETWORKDAYS(start_date, end_date, [holidays])", .description = "Counts working days (Monday to Friday) between two dates, excluding holidays.", .min_args = 2, .max_args = 3, .implementation = fn_networkdays, .category = FunctionCategory::DateTime, .single_cell_rule = "110"},
        {.name = "NETWORKDAYS.INTL", .arg_kinds = {S, S, S, W}, .signature = "NETWORKDAYS.INTL(start_date, end_date, [weekend], [holidays])", .description = "Counts working days between two dates with a custom weekend, excluding holidays.", .min_args = 2, .max_args = 4, .implementation = fn_networkdays_intl, .category = FunctionCategory::DateTime, .single_cell_rule = "1100"},
        {.name = "WORKDAY", .arg_kinds = {S, S, W}, .signature = "WORKDAY(start_date, days, [holidays])", .description = "Returns the date a number of working days before or after a date.", .min_args = 2, .max_args = 3, .implementation = fn_workday, .category = FunctionCategory::DateTime, .single_cell_rule = "110"},
        {.name = "WORKDAY.INTL", .arg_kinds = {S, S, S, W}, .signature = "WORKDAY.INTL(start_date, days, [weekend], [holidays])", .description = "Returns the date a number of working days away with a custom weekend.", .min_args = 2, .max_args = 4, .implementation = fn_workday_intl, .category = FunctionCategory::DateTime, .single_cell_rule = "1100"},
        {.name = "YEARFRAC", .arg_kinds = {S}, .signature = "YEARFRAC(start_date, end_date, [basis])", .description = "Returns the fraction of a year between two dates under a day-count basis.", .min_args = 2, .max_args = 3, .implementation = fn_yearfrac, .category = FunctionCategory::DateTime, .single_cell_rule = "1"},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
