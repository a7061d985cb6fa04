// functions/datetime/date_functions.h — the implementations of the date and
// time section of the catalogue.
//
// Each reads its arguments in the order written (the first error read is the
// result), computes on serials of the workbook's date system and ends with
// finish_result. NOW and TODAY read the evaluation's clock, nothing else.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// Building and splitting serials (dates.cpp).
Value fn_date(Args args, EvalContext& context);
Value fn_time(Args args, EvalContext& context);
Value fn_year(Args args, EvalContext& context);
Value fn_month(Args args, EvalContext& context);
Value fn_day(Args args, EvalContext& context);
Value fn_hour(Args args, EvalContext& context);
Value fn_minute(Args args, EvalContext& context);
Value fn_second(Args args, EvalContext& context);
Value fn_now(Args args, EvalContext& context);
Value fn_today(Args args, EvalContext& context);
Value fn_datevalue(Args args, EvalContext& context);
Value fn_timevalue(Args args, EvalContext& context);
Value fn_days(Args args, EvalContext& context);

// Weekdays and week numbers (weeks.cpp).
Value fn_weekday(Args args, EvalContext& context);
Value fn_weeknum(Args args, EvalContext& context);
Value fn_isoweeknum(Args args, EvalContext& context);

// Whole-month shifts (month_shift.cpp).
Value fn_edate(Args args, EvalContext& context);
Value fn_eomonth(Args args, EvalContext& context);

// Working days (working_days.cpp).
Value fn_networkdays(Args args, EvalContext& context);
Value fn_networkdays_intl(Args args, EvalContext& context);
Value fn_workday(Args args, EvalContext& context);
Value fn_workday_intl(Args args, EvalContext& context);

// Date differences (date_difference.cpp).
Value fn_datedif(Args args, EvalContext& context);
Value fn_days360(Args args, EvalContext& context);
Value fn_yearfrac(Args args, EvalContext& context);

}  // namespace calvix::functions
