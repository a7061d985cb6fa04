// chart/render/lines.cpp — decimation, series lines and markers.
#include "chart/render/lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace calvix::chart {

namespace {

// The four indexes that keep a bucket's look: first, lowest, highest, last.
void emit_bucket(std::span<const ChartPoint> pts, std::size_t begin, std::size_t end,
                 std::vector<ChartPoint>& out) {
    // Needs a bucket with at least one point. The strict comparisons keep the earliest of equal
    // extremes, so a flat bucket shrinks to its first and last point.
    std::size_t lo = begin, hi = begin;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (pts[i].second < pts[lo].second) lo = i;
        if (pts[i].second > pts[hi].second) hi = i;
    }
    std::array<std::size_t, 4> idx{begin, lo, hi, end - 1};
    // Sorting by index restores the order of the path and puts repeats side by side. For indexes
    // 10 to 14 with the highest at 10 and the lowest at 12, the list 10, 10, 12, 14 emits three
    // points.
    std::sort(idx.begin(), idx.end());
    for (std::size_t k = 0; k < idx.size(); ++k)
        if (k == 0 || idx[k] != idx[k - 1]) out.push_back(pts[idx[k]]);
}

// Maps a coordinate to a cell 2 units wide; 10.2 and 11.8 both give 5. Converting NaN or a value
// outside the integer's range is undefined in C++, so those cases are settled before the cast.
std::int32_t cell_of(float v) {
    const float h = v * 0.5f;
    if (std::isnan(h)) return 0;
    if (h >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (h <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(h);
}

// Replaces the run by a Catmull-Rom curve through its points, with s samples per segment. `run`
// must not be empty, as m is a divisor; draw_run passes at least three points.
void smooth_run(std::vector<ChartPoint>& run, const LineOptions& o) {
    const std::size_t m = run.size();
    const std::size_t s =
        m > kSmoothPointBudget ? 1 : std::min(kSmoothPointBudget / m, kMaxSmoothSteps);
    // The clip size may be negative, and std::clamp requires ordered bounds.
    const float x0 = std::min(o.clip_x, o.clip_x + o.clip_width);
    const float x1 = std::max(o.clip_x, o.clip_x + o.clip_width);
    const float y0 = std::min(o.clip_y, o.clip_y + o.clip_height);
    const float y1 = std::max(o.clip_y, o.clip_y + o.clip_height);
    auto clamped = [&](float x, float y) {
        return ChartPoint{std::clamp(x, x0, x1), std::clamp(y, y0, y1)};
    };
    auto spline = [](float p0, float p1, float p2, float p3, float t) {
        const float t2 = t * t;
        const float t3 = t2 * t;
        return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                       (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
    };
    std::vector<ChartPoint> out;
    out.reserve(s * (m - 1) + 1);
    for (std::size_t k = 0; k + 1 < m; ++k) {
        // The end segments lack a neighbour on one side and use the end point itself twice.
        const ChartPoint& p0 = run[k == 0 ? 0 : k - 1];
        const ChartPoint& p1 = run[k];
        const ChartPoint& p2 = run[k + 1];
        const ChartPoint& p3 = run[k + 2 < m ? k + 2 : m - 1];
        for (std::size_t i = 0; i < s; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(s);
            out.push_back(clamped(spline(p0.first, p1.first, p2.first, p3.first, t),
                                  spline(p0.second, p1.second, p2.second, p3.second, t)));
        }
    }
    // Each segment emits its start but not its end, so the final point is added here. Three points
    // at s = 4 give 2 * 4 + 1 = 9.
    out.push_back(clamped(run.back().first, run.back().second));
    run = std::move(out);
}

void draw_run(const ChartCanvas& canvas, std::vector<ChartPoint>& run, Rgba color, float width,
              const LineOptions& options) {
    if (run.size() < 2) return;
    // Thinning comes before smoothing, so the spline runs on the reduced points and its own budget
    // is shared among fewer of them.
    std::vector<ChartPoint> pts = decimate_polyline(run, kSeriesLineBudget);
    if (options.smooth && pts.size() > 2) smooth_run(pts, options);
    canvas.list.emplace_back(PolylinePrim{std::move(pts), color, width, false});
}

}  // namespace

// Thins a line while keeping its outline: consecutive points in the same whole-number x column
// shrink to at most four. The budget is a trigger rather than a strict limit, since up to 4 *
// budget points may come back.
std::vector<ChartPoint> decimate_polyline(std::span<const ChartPoint> points, std::size_t budget) {
    // A budget of 0 would make the stride below divide by zero.
    budget = std::max<std::size_t>(budget, 1);
    if (points.size() <= budget) return {points.begin(), points.end()};
    std::vector<ChartPoint> out;
    out.reserve(std::min(points.size(), 4 * budget + 1));
    std::size_t begin = 0;
    while (begin < points.size()) {
        const float column = std::floor(points[begin].first);
        std::size_t end = begin + 1;
        while (end < points.size() && std::floor(points[end].first) == column) ++end;
        emit_bucket(points, begin, end, out);
        begin = end;
    }
    if (out.size() <= 4 * budget) return out;
    // Many narrow columns can still leave too much, so a plain stride follows. With a budget of
    // 100 and 1000 points left, k is 6 and 167 points remain. The last point is then added if the
    // stride missed it, so the line keeps its end.
    const std::size_t k = out.size() / (2 * budget) + 1;
    std::vector<ChartPoint> thin;
    thin.reserve(out.size() / k + 2);
    for (std::size_t i = 0; i < out.size(); i += k) thin.push_back(out[i]);
    if (thin.back() != out.back()) thin.push_back(out.back());
    return thin;
}

// An invalid point ends the current run, so gaps stay open instead of being bridged. A valid point
// alone between two gaps draws no line.
void draw_series_line(const ChartCanvas& canvas, std::span<const GappedPoint> points, Rgba color,
                      float width, const LineOptions& options) {
    std::vector<ChartPoint> run;
    for (const GappedPoint& p : points) {
        if (p.valid) {
            run.emplace_back(p.x, p.y);
            continue;
        }
        draw_run(canvas, run, color, width, options);
        run.clear();
    }
    // The last run has no gap after it to trigger its drawing.
    draw_run(canvas, run, color, width, options);
}

void draw_markers(const ChartCanvas& canvas, std::span<const GappedPoint> points, float radius,
                  Rgba color) {
    std::unordered_set<std::uint64_t> cells;
    for (const GappedPoint& p : points) {
        if (!p.valid) continue;
        // The limit counts occupied cells, so points skipped as overlapping do not use it up.
        if (cells.size() >= kMaxMarkers) break;
        // Going through an unsigned type stops a negative cy from spreading its sign bits over cx
        // in the combined key.
        const auto cx = static_cast<std::uint32_t>(cell_of(p.x));
        const auto cy = static_cast<std::uint32_t>(cell_of(p.y));
        // The first point in a cell gets the marker, at its own position rather than the cell's.
        if (!cells.insert((std::uint64_t{cx} << 32) | cy).second) continue;
        canvas.list.emplace_back(
            CirclePrim{p.x, p.y, radius, color, ChartStroke{Rgba::from_rgb(0xFFFFFF), 0.75f}});
    }
}

}  // namespace calvix::chart
