// chart/render/lines.h — the drawing routines the plots share: thinning a
// long polyline to a point budget while keeping its visible shape, series
// lines with gaps and optional smoothing, and round markers that never flood
// the display list.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "chart/canvas.h"

namespace calvix::chart {

// A point of a series line; an invalid one is a gap.
struct GappedPoint {
    bool valid = false;
    float x = 0;
    float y = 0;
};

struct LineOptions {
    bool smooth = false;
    // The rectangle a smoothed line is kept inside (origin and size).
    float clip_x = 0, clip_y = 0, clip_width = 0, clip_height = 0;
};

// Points per run of a series line after thinning.
inline constexpr std::size_t kSeriesLineBudget = 2'000;
// Markers one call draws at most.
inline constexpr std::size_t kMaxMarkers = 5'000;
// Points per segment of a smoothed line at most, and per smoothed run.
inline constexpr std::size_t kMaxSmoothSteps = 100;
inline constexpr std::size_t kSmoothPointBudget = 4'000;

// The points thinned to the budget (at least 1): per unit-wide column of x
// the first, lowest, highest and last point, then every k-th point when that
// still leaves more than 4 × budget.
std::vector<ChartPoint> decimate_polyline(std::span<const ChartPoint> points, std::size_t budget);

// One Polyline per run of valid points (runs of one point draw nothing),
// thinned to kSeriesLineBudget and, when smooth, turned into a Catmull–Rom
// spline clamped to the clip rectangle.
void draw_series_line(const ChartCanvas& canvas, std::span<const GappedPoint> points, Rgba color,
                      float width, const LineOptions& options);

// A white-edged filled circle on each valid point, at most one per 2 × 2
// cell of chart units and kMaxMarkers in all.
void draw_markers(const ChartCanvas& canvas, std::span<const GappedPoint> points, float radius,
                  Rgba color);

}  // namespace calvix::chart
