// chart/trend/trend_fit.h — least-squares fits of trendlines: linear,
// polynomial, exponential, logarithmic and power curves, with R².
//
// Fitting works on x centred and scaled into [-1, 1]; the curve is evaluated
// from those normalised coefficients, and the raw coefficients (powers of
// the transformed x) serve the equation text only.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/objects/chart.h"

namespace calvix::chart {

using TrendKind = model::TrendlineKind::Kind;

// The highest polynomial degree fitted.
inline constexpr int kMaxTrendDegree = 6;

struct TrendFit {
    bool r2_valid = false;
    double r2 = 0;
    std::vector<double> raw;         // c_k: coefficient of x'^k
    std::vector<double> normalised;  // a_k: coefficient of u^k, u = (x' - centre) / scale
    double centre = 0;
    double scale = 1;
    TrendKind kind = TrendKind::Linear;

    // The fitted curve at x; NaN where it is undefined.
    double evaluate(double x) const;
};

// The polynomial degree of a fitted kind: 2 to 6 for polynomials, else 1.
int trend_degree(const model::TrendlineKind& kind);
// The window of a moving average, 2 to 255.
std::size_t moving_average_period(const model::TrendlineKind& kind);

// The fit of `data` (x, y pairs); none when it cannot be made (too few usable
// points, all x equal, a singular system) and always for moving averages.
std::optional<TrendFit> fit_trendline(const model::Trendline& line,
                                      std::span<const std::pair<double, double>> data);

}  // namespace calvix::chart
