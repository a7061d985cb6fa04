// functions/forecast/ets_functions.h — FORECAST.ETS, FORECAST.ETS.CONFINT,
// FORECAST.ETS.SEASONALITY and FORECAST.ETS.STAT. Each call prepares the
// series and fits the model anew; nothing is cached between calls.
#pragma once

#include "functions/args.h"
#include "functions/eval_context.h"

namespace calvix::functions::forecast {

Value fn_forecast_ets(Args args, EvalContext& context);
Value fn_forecast_ets_confint(Args args, EvalContext& context);
Value fn_forecast_ets_seasonality(Args args, EvalContext& context);
Value fn_forecast_ets_stat(Args args, EvalContext& context);

}  // namespace calvix::functions::forecast
