// chart/render/round_plots.h — the plots drawn without value axes: pie,
// doughnut and sunburst wedges, radar webs, funnel bars and squarified
// treemaps.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chart/axis/frame.h"
#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "model/objects/chart.h"

namespace calvix::chart {

// Points a pie or funnel takes at most, treemap points, radar spokes.
inline constexpr std::size_t kMaxPiePoints = 20'000;
inline constexpr std::size_t kMaxTreemapPoints = 5'000;
inline constexpr std::size_t kMaxRadarSpokes = 1'000;
inline constexpr float kTwoPi = 6.2831855f;

// The fill of point i: the first series' colour for point 0, then the
// resolved point palette (or the default colours when it is empty).
Rgba point_color(const ResolvedChart& resolved, std::size_t index);

// The first series as wedges; `hole` is the inner radius as a fraction of the
// outer one; `by_category` labels wedges with category texts (sunburst).
void plot_pie(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& resolved,
              const PlotRect& plot_rect, float hole, bool by_category);

void plot_radar(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& resolved,
                const PlotRect& plot_rect);

void plot_funnel(const ChartCanvas& canvas, const model::Chart& chart,
                 const ResolvedChart& resolved, const PlotRect& plot_rect);

struct TreemapTile {
    std::uint64_t index = 0;
    float x = 0, y = 0, width = 0, height = 0;

    friend bool operator==(const TreemapTile&, const TreemapTile&) = default;
};

// Lays a squarified row (point index, area) along the shorter side of the
// remaining rectangle, which shrinks by the row's thickness.
void layout_treemap_row(std::span<const std::pair<std::uint64_t, double>> row, PlotRect& remaining,
                        std::vector<TreemapTile>& tiles);

void plot_treemap(const ChartCanvas& canvas, const model::Chart& chart,
                  const ResolvedChart& resolved, const PlotRect& plot_rect);

}  // namespace calvix::chart
