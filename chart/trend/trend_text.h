// chart/trend/trend_text.h — the equation, R² and legend texts of trendlines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "chart/trend/trend_fit.h"

namespace calvix::chart {

// A coefficient with up to 4 decimals ("2.5", "3"), scientific below 1e-4 or
// from 1e11 ("1E-05", "1.2346E+11"); "#NUM!" when not finite.
std::string format_coefficient(double v);

// "y = " and the terms (coefficient, power name) with their signs; zero
// terms left out, a coefficient 1 before a name left out, "y = 0" when no
// term remains.
std::string join_terms(std::span<const std::pair<double, std::string_view>> terms);

// The fitted curve's equation, such as "y = 2x² - 1" or "y = 2e^(-0.5x)".
std::string trendline_equation_text(const TrendFit& fit);

// "R² = " and the value, or "#N/A" when it cannot be computed.
std::string r_squared_text(const TrendFit& fit);

// The legend text of an unnamed trendline: "Poly. (Sales)",
// "3 per. Mov. Avg. (Sales)".
std::string trendline_default_name(const model::TrendlineKind& kind, std::string_view series_name);

}  // namespace calvix::chart
