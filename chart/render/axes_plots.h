// chart/render/axes_plots.h — the plots drawn against value axes: columns,
// bars, lines, areas and their combinations on category axes, and scatter
// and bubble plots on two value axes.
#pragma once

#include <cstddef>

#include "chart/axis/frame.h"
#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "model/objects/chart.h"

namespace calvix::chart {

// Categories (and category slots) drawn at most.
inline constexpr std::size_t kMaxCategories = 20'000;
// Data labels are drawn only for this many categories or points or fewer.
inline constexpr std::size_t kMaxLabelledPoints = 200;
// Bubbles per series at most.
inline constexpr std::size_t kMaxBubbles = 5'000;

// What a series draws on a category chart.
enum class PlotStyle : std::uint8_t {
    Clustered = 0,
    Stacked = 1,
    Stacked100 = 2,
    Line = 3,
    LineStacked = 4,
    Area = 5,
    AreaStacked = 6,
    AreaStacked100 = 7,
};

PlotStyle plot_style(model::ChartKind kind);

// Columns, bars, lines and areas against a category axis; `horizontal` puts
// the values along the bottom and the categories up the left side.
void plot_category_chart(const ChartCanvas& canvas, const model::Chart& chart,
                         const ResolvedChart& resolved, const PlotRect& plot_rect, bool horizontal);

// Scatter and bubble plots against two value axes.
void plot_xy_chart(const ChartCanvas& canvas, const model::Chart& chart,
                   const ResolvedChart& resolved, const PlotRect& plot_rect);

}  // namespace calvix::chart
