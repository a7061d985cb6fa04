// chart/trend/trend_draw.h — drawing a series' trendlines clipped to the plot
// and stacking their equation and R² texts in the plot's top-right corner.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chart/axis/frame.h"
#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "core/function_ref.h"

namespace calvix::chart {

// Trendlines drawn per series at most; later ones are ignored.
inline constexpr std::size_t kMaxTrendlines = 16;
// Samples along a fitted curve.
inline constexpr std::size_t kTrendSamples = 201;
// Points per drawn piece after thinning.
inline constexpr std::size_t kTrendPieceBudget = 2'000;

// Whether series of this chart kind draw their trendlines (and list them in
// the legend).
bool draws_trendlines(model::ChartKind kind);

// A forecast distance as drawn: at most 1e9, and 0 unless positive and finite.
double trend_forecast_distance(double v);

// Data (x, y) to the unit square of the plot, and the unit square to chart units.
using DataToUnit = FunctionRef<std::pair<double, double>(double, double)>;
using UnitToPlot = FunctionRef<ChartPoint(double, double)>;

// The series' first 16 trendlines over its data, the fitted ones sampled from
// the x range (extended by their forecasts, limited to [x_lo, x_hi]); their
// equation and R² texts are appended to `labels`.
void draw_trendlines(const ChartCanvas& canvas, const ResolvedSeries& series,
                     std::span<const std::pair<double, double>> data, double x_lo, double x_hi,
                     DataToUnit to_unit, UnitToPlot to_plot, std::vector<std::string>& labels);

// The label texts stacked down the top-right corner of `rect` while they fit.
void draw_trendline_labels(const ChartCanvas& canvas, const PlotRect& rect,
                           std::span<const std::string> labels);

}  // namespace calvix::chart
