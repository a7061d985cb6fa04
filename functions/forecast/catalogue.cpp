// functions/forecast/catalogue.cpp — the rows of the exponential-smoothing
// forecast section.
#include "functions/forecast/catalogue.h"

#include "functions/forecast/ets_functions.h"

namespace calvix::functions {

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> forecast_section() {
    using namespace forecast;
    // Short names keep each arg_kinds list easy to read against its signature. In the
    // FORECAST.ETS.SEASONALITY row, {W, W, S, S} gives W to values and timeline and S to the two
    // optional arguments.
    constexpr ArgKind S = ArgKind::Scalar;
    // Values and timeline are Whole in each row, but their position varies: second and third where
    // target_date leads, first and second in the SEASONALITY and STAT rows. Moving an argument
    // therefore means moving its kind too. min_args counts the arguments outside the brackets, 2
    // for SEASONALITY and 3 for the others. The designated initializers must keep the order in
    // which FunctionEntry declares its fields.
    constexpr ArgKind W = ArgKind::Whole;
    // clang-format off
    return {
        {.name = "FORECAST.ETS", .arg_kinds = {S, W, W, S, S, S, S}, .signature = "FORECAST.ETS(target_date, values, timeline, [seasonality], [data_completion], [aggregation])", .description = "Forecasts a value by additive (AAA) exponential smoothing.", .min_args = 3, .max_args = 6, .implementation = fn_forecast_ets, .category = FunctionCategory::Statistical},
        {.name = "FORECAST.ETS.CONFINT", .arg_kinds = {S, W, W, S, S, S, S}, .signature = "FORECAST.ETS.CONFINT(target_date, values, timeline, [confidence_level], [seasonality], [data_completion], [aggregation])", .description = "Half-width of the confidence interval around a FORECAST.ETS value.", .min_args = 3, .max_args = 7, .implementation = fn_forecast_ets_confint, .category = FunctionCategory::Statistical},
        {.name = "FORECAST.ETS.SEASONALITY", .arg_kinds = {W, W, S, S}, .signature = "FORECAST.ETS.SEASONALITY(values, timeline, [data_completion], [aggregation])", .description = "Length of the repeating pattern detected in a time series.", .min_args = 2, .max_args = 4, .implementation = fn_forecast_ets_seasonality, .category = FunctionCategory::Statistical},
        {.name = "FORECAST.ETS.STAT", .arg_kinds = {W, W, S, S, S, S}, .signature = "FORECAST.ETS.STAT(values, timeline, statistic_type, [seasonality], [data_completion], [aggregation])", .description = "A statistic of the FORECAST.ETS model: 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 step size.", .min_args = 3, .max_args = 6, .implementation = fn_forecast_ets_stat, .category = FunctionCategory::Statistical},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
