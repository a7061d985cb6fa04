// functions/forecast/catalogue.cpp — the rows of the exponential-smoothing
// forecast section.
#include "functions/forecast/catalogue.h"

#include "functions/forecast/ets_functions.h"
#include "functions/stats/catalogue_row.h"

namespace calvix::functions {

namespace {

FunctionEntry row(std::string_view name, std::string_view kinds, std::uint32_t min_args,
                  std::uint32_t max_args, FunctionImpl implementation, std::string_view signature,
                  std::string_view description) {
    return stats::catalogue_row(name, kinds, min_args, max_args, FunctionCategory::Statistical,
                                implementation, signature, description);
}

}  // namespace

std::vector<FunctionEntry> forecast_section() {
    using namespace forecast;
    // clang-format off
    return {
        row("FORECAST.ETS", "1001111", 3, 6, fn_forecast_ets,
            "FORECAST.ETS(target_date, values, timeline, [seasonality], [data_completion], [aggregation])",
            "Forecasts a value by additive (AAA) exponential smoothing."),
        row("FORECAST.ETS.CONFINT", "1001111", 3, 7, fn_forecast_ets_confint,
            "FORECAST.ETS.CONFINT(target_date, values, timeline, [confidence_level], [seasonality], [data_completion], [aggregation])",
            "Half-width of the confidence interval around a FORECAST.ETS value."),
        row("FORECAST.ETS.SEASONALITY", "0011", 2, 4, fn_forecast_ets_seasonality,
            "FORECAST.ETS.SEASONALITY(values, timeline, [data_completion], [aggregation])",
            "Length of the repeating pattern detected in a time series."),
        row("FORECAST.ETS.STAT", "001111", 3, 6, fn_forecast_ets_stat,
            "FORECAST.ETS.STAT(values, timeline, statistic_type, [seasonality], [data_completion], [aggregation])",
            "A statistic of the FORECAST.ETS model: 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 step size."),
    };
    // clang-format on
}

}  // namespace calvix::functions
