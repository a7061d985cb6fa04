// engine/command_families/analysis/forecast_tools.cpp — the moving average and
// exponential smoothing of one series, and the forecast and standard-error
// columns both write.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/command_families/analysis/toolpak_kit.h"
#include "engine/command_families/analysis/toolpak_tools.h"
#include "engine/command_kit/param_readers.h"

namespace calvix::engine {

// Turns one series into a column of forecasts and, on request, a second column of rolling standard
// errors. The moving average and exponential smoothing tools each fill a vector of optional
// forecasts, one per input position, and pass it here with a window length. Positions without a
// value show #N/A.
ReportGrid write_forecast_columns(std::span<const double> actual,
                                  std::span<const std::optional<double>> forecasts,
                                  std::size_t window, const nlohmann::json& params) {
    ReportGrid grid;
    const Value na = Value::error(ErrorKind::NA);
    for (std::size_t j = 0; j < forecasts.size(); ++j)
        put_report_value(grid, static_cast<std::uint32_t>(j), 0,
                         forecasts[j] ? number_value(*forecasts[j]) : na);
    if (!*param_bool(params, "standardErrors", false, BoolType::Truthy)) return grid;
    std::size_t c = 0;
    double w = 0;
    auto squared_error = [&](std::size_t j) {
        const double e = actual[j] - *forecasts[j];
        return e * e;
    };
    for (std::size_t j = 0; j < forecasts.size(); ++j) {
        const auto row = static_cast<std::uint32_t>(j);
        // A gap restarts the run, so a standard error needs `window` forecasts in a row. With
        // window 3 and forecasts from position 2, the first error stands at position 4.
        if (!forecasts[j] || j >= actual.size()) {
            c = 0;
            w = 0;
            put_report_value(grid, row, 1, na);
            continue;
        }
        w += squared_error(j);
        ++c;
        if (c < window) {
            put_report_value(grid, row, 1, na);
            continue;
        }
        // The window slides by dropping the oldest squared error instead of summing afresh.
        if (c > window) {
            if (forecasts[j - window]) w -= squared_error(j - window);
            c = window;
        }
        // Rounding in the running subtraction can leave w slightly below 0, which would make the
        // square root NaN.
        put_report_value(grid, row, 1,
                         number_value(std::sqrt(std::max(w, 0.0) / static_cast<double>(window))));
    }
    return grid;
}

ToolResult moving_average_tool(const Engine& engine, const nlohmann::json& params) {
    auto x = read_series(engine, params);
    if (!x) return std::unexpected(x.error());
    const double m = param_number(params, "interval").value_or(3.0);
    const std::size_t n = x->size();
    // Since m is at least 1, an empty series fails here too.
    if (!(m >= 1) || m != std::trunc(m) || m > static_cast<double>(n))
        return std::unexpected(CommandError::message(
            "The interval must be a whole number from 1 to the number of data points."));
    const auto window = static_cast<std::size_t>(m);
    std::vector<std::optional<double>> forecasts(n);
    double sum = 0;
    for (std::size_t j = 0; j < n; ++j) {
        sum += (*x)[j];
        // The sum covers the last `window` values: for 1, 2, 3, 4 and interval 3 the forecasts at
        // positions 2 and 3 are 2 and 3.
        if (j >= window) sum -= (*x)[j - window];
        if (j + 1 >= window) forecasts[j] = sum / m;
    }
    return write_forecast_columns(*x, forecasts, window, params);
}

ToolResult exponential_smoothing_tool(const Engine& engine, const nlohmann::json& params) {
    auto x = read_series(engine, params);
    if (!x) return std::unexpected(x.error());
    const double d = param_number(params, "damping").value_or(0.3);
    if (d < 0 || d > 1)
        return std::unexpected(
            CommandError::message("The damping factor must be between 0 and 1."));
    const std::size_t n = x->size();
    std::vector<std::optional<double>> forecasts(n);
    // Damping weights the previous forecast and 1 − d the previous value. For 10, 20, 30 and d =
    // 0.3 the forecasts are none, 10, then 0.3 · 10 + 0.7 · 20 = 17.
    for (std::size_t t = 1; t < n; ++t)
        forecasts[t] = t == 1 ? (*x)[0] : d * *forecasts[t - 1] + (1 - d) * (*x)[t - 1];
    return write_forecast_columns(*x, forecasts, 3, params);
}

}  // namespace calvix::engine
