// chart/render/render_sparkline.h — a word-sized chart inside a cell: a line,
// columns or win/loss bars, with no axes, texts or legend.
#pragma once

#include <span>
#include <vector>

#include "chart/primitive.h"
#include "chart/resolved_chart.h"
#include "model/objects/sparkline.h"

namespace calvix::chart {

// Points a sparkline reads at most.
inline constexpr std::size_t kMaxSparklinePoints = 100'000;
// The colour of negative columns and losses.
inline constexpr Rgba kSparklineNegative = Rgba::from_rgb(0xD64F45);

// The sparkline drawn into width × height; empty for a size outside
// [1, 1,000,000] or without a valid point.
std::vector<ChartPrimitive> render_sparkline(model::SparklineKind kind,
                                             std::span<const PointValue> points, Rgba color,
                                             bool markers, float width, float height);

}  // namespace calvix::chart
