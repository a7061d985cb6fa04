// engine/cmd/analysis/correlation_tools.cpp — the lower triangle of the
// correlation or population covariance matrix of an input's variables.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/cmd/analysis/toolpak_kit.h"
#include "engine/cmd/analysis/toolpak_tools.h"

namespace calvix::engine {

namespace {

enum class Matrix { Correlation, Covariance };

ToolResult matrix_tool(const Engine& engine, const nlohmann::json& params, Matrix kind) {
    auto vars = read_variable_set(engine, params);
    if (!vars) return std::unexpected(vars.error());
    const std::size_t k = vars->size();
    // Each variable's mean and sum of squared deviations, worked out once
    // rather than for every cell it takes part in.
    std::vector<double> means(k);
    std::vector<double> squares(k);
    for (std::size_t e = 0; e < k; ++e) {
        const auto& x = (*vars)[e].numbers;
        means[e] = mean_of(x);
        double ss = 0;
        for (double v : x) ss += (v - means[e]) * (v - means[e]);
        squares[e] = ss;
    }
    ReportGrid grid;
    for (std::size_t e = 0; e < k; ++e) {
        const auto re = static_cast<std::uint32_t>(e + 1);
        grid.put_text(0, re, (*vars)[e].name);
        grid.put_text(re, 0, (*vars)[e].name);
        const auto& x = (*vars)[e].numbers;
        const double ne = static_cast<double>(x.size());
        for (std::size_t i = 0; i <= e; ++i) {
            const auto ci = static_cast<std::uint32_t>(i + 1);
            const auto& y = (*vars)[i].numbers;
            Value v;
            if (kind == Matrix::Correlation) {
                v = i == e ? Value::number(1)
                           : pearson_from(x, means[e], squares[e], y, means[i], squares[i]);
            } else if (x.empty()) {
                v = Value::error(ErrorKind::Div0);
            } else if (i == e) {
                v = number_value(squares[e] / ne);
            } else {
                const std::size_t n = std::min(x.size(), y.size());
                double sxy = 0;
                for (std::size_t j = 0; j < n; ++j) sxy += (x[j] - means[e]) * (y[j] - means[i]);
                v = number_value(sxy / ne);
            }
            grid.cells.insert_or_assign(ReportPos{re, ci}, std::move(v));
        }
    }
    return grid;
}

}  // namespace

ToolResult correlation_tool(const Engine& engine, const nlohmann::json& params) {
    return matrix_tool(engine, params, Matrix::Correlation);
}

ToolResult covariance_tool(const Engine& engine, const nlohmann::json& params) {
    return matrix_tool(engine, params, Matrix::Covariance);
}

}  // namespace calvix::engine
