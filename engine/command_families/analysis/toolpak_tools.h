// engine/command_families/analysis/toolpak_tools.h — the thirteen Data Analysis tools,
// each (engine, parameters) → the report grid it fills, or the error that
// ends the command unchanged; and the forecast columns two of them share.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <vector>

#include "core/expected.h"
#include "engine/command_families/whatif/report_grid.h"
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

class Engine;

using ToolResult = calvix::Expected<ReportGrid, CommandError>;

ToolResult anova_single_factor_tool(const Engine& engine, const nlohmann::json& params);
ToolResult correlation_tool(const Engine& engine, const nlohmann::json& params);
ToolResult covariance_tool(const Engine& engine, const nlohmann::json& params);
ToolResult descriptive_statistics_tool(const Engine& engine, const nlohmann::json& params);
ToolResult exponential_smoothing_tool(const Engine& engine, const nlohmann::json& params);
ToolResult f_test_tool(const Engine& engine, const nlohmann::json& params);
ToolResult histogram_tool(const Engine& engine, const nlohmann::json& params);
ToolResult moving_average_tool(const Engine& engine, const nlohmann::json& params);
ToolResult rank_percentile_tool(const Engine& engine, const nlohmann::json& params);
ToolResult regression_tool(const Engine& engine, const nlohmann::json& params);
ToolResult t_test_paired_tool(const Engine& engine, const nlohmann::json& params);
ToolResult t_test_equal_tool(const Engine& engine, const nlohmann::json& params);
ToolResult t_test_unequal_tool(const Engine& engine, const nlohmann::json& params);

// Forecasts in column 0 (#N/A where there is none) and, with the flag
// "standardErrors", in column 1 the root mean square of the last `window`
// errors once that many consecutive rows have forecasts.
ReportGrid write_forecast_columns(std::span<const double> actual,
                                  std::span<const std::optional<double>> forecasts,
                                  std::size_t window, const nlohmann::json& params);

// The result of least_squares_fit: intercept first in both lists.
struct LeastSquaresFit {
    std::vector<double> coefficients;
    std::vector<double> std_errors;
    std::vector<double> predicted;
    double ss_res = 0;
    double ss_reg = 0;
    double df_reg = 0;
    double df_res = 0;
    double df_tot = 0;
};
// Ordinary least squares of y on the columns of x; none when they are
// collinear.
std::optional<LeastSquaresFit> least_squares_fit(std::span<const double> y,
                                                 std::span<const std::vector<double>> x,
                                                 bool through_origin);

}  // namespace calvix::engine
