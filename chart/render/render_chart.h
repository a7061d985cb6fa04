// chart/render/render_chart.h — the one entry by which a chart becomes a
// display list: background, title, legend, axis titles, the plot of its kind,
// and the clean-up pass. It keeps no state and may run on any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "chart/axis/frame.h"
#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "model/objects/chart.h"

namespace calvix::chart {

// The largest side a chart is drawn at.
inline constexpr float kMaxChartSide = 10'000'000.0f;
// Category texts and point colours kept for drawing.
inline constexpr std::size_t kMaxDrawnCategories = 100'000;

// Chart units are points: texts of 9, hairlines of 0.75, series lines of
// 2.25 read as the point sizes a chart's own text and lines are given in. A
// chart anchored in sheet pixels (96 to the inch) is laid out at its size
// in points and drawn scaled back up, so that its texts show at their point
// size beside the cells' whatever the zoom.
inline constexpr float kChartPointsPerPixel = 0.75f;

// The chart at width × height chart units, texts measured by `measure`; the
// empty list for a size that is not finite, below 1 or above 10,000,000.
std::vector<ChartPrimitive> render_chart(const model::Chart& chart, const ResolvedChart& resolved,
                                         float width, float height, const TextMeasure& measure);

// The title shown: the trimmed `title` when set (none when blank), else the
// name of the only series.
std::optional<std::string> chart_title(const model::Chart& chart, const ResolvedChart& resolved);

// The x title along the bottom and the y title up the left side, each taking
// 16 units from the plot rectangle.
void draw_axis_titles(const ChartCanvas& canvas, const model::Chart& chart, PlotRect& plot);

}  // namespace calvix::chart
