// chart/render/xy_plot.cpp — plot_xy_chart: scatter points, lines and
// bubbles against two value axes, with data labels and trendlines.
#include <algorithm>
#include <cmath>

#include "chart/render/axes_plots.h"
#include "chart/render/lines.h"
#include "chart/trend/trend_draw.h"
#include "chart/trend/trend_fit.h"

namespace calvix::chart {

namespace {

using model::ChartKind;

struct XyPoint {
    bool valid = false;
    double x = 0, y = 0;
};

std::vector<XyPoint> xy_points(const ResolvedSeries& s) {
    std::vector<XyPoint> pts(s.values.size());
    for (std::size_t k = 0; k < s.values.size(); ++k) {
        if (!s.values[k].valid) continue;
        double x = static_cast<double>(k + 1);
        if (s.x_values) {
            if (k >= s.x_values->size() || !(*s.x_values)[k].valid) continue;
            x = (*s.x_values)[k].value;
        }
        pts[k] = {true, x, s.values[k].value};
    }
    return pts;
}

struct Bubble {
    double size;
    float x, y;
};

void draw_bubbles(const ChartCanvas& canvas, const ResolvedSeries& s,
                  const std::vector<XyPoint>& pts, const std::vector<GappedPoint>& mapped,
                  const PlotRect& rect) {
    const bool sized = s.bubble_sizes && !s.bubble_sizes->empty();
    double largest = sized ? 0.0 : 1.0;
    if (sized)
        for (const PointValue& v : *s.bubble_sizes)
            if (v.valid) largest = std::max(largest, v.value);
    std::vector<Bubble> bubbles;
    for (std::size_t k = 0; k < pts.size() && bubbles.size() < kMaxBubbles; ++k) {
        if (!pts[k].valid) continue;
        double size = 1;
        if (sized) {
            if (k >= s.bubble_sizes->size()) continue;
            const PointValue& v = (*s.bubble_sizes)[k];
            if (!v.valid || !(v.value > 0)) continue;
            size = v.value;
        }
        bubbles.push_back({size, mapped[k].x, mapped[k].y});
    }
    std::ranges::stable_sort(bubbles,
                             [](const Bubble& a, const Bubble& b) { return a.size > b.size; });
    const float extent = std::min(rect.width, rect.height) * 0.12f;
    Rgba fill = s.color;
    fill.value = (fill.value & 0x00FFFFFFu) | (192u << 24);
    for (const Bubble& b : bubbles) {
        const float r = std::max(static_cast<float>(std::sqrt(b.size / largest)) * extent, 1.0f);
        canvas.list.emplace_back(
            CirclePrim{b.x, b.y, r, fill, ChartStroke{Rgba::from_rgb(0xFFFFFF), 0.75f}});
    }
}

}  // namespace

void plot_xy_chart(const ChartCanvas& canvas, const model::Chart& chart,
                   const ResolvedChart& resolved, const PlotRect& plot_rect) {
    std::vector<std::vector<XyPoint>> points;
    points.reserve(resolved.series.size());
    std::optional<ValueRange> xr, yr;
    for (const ResolvedSeries& s : resolved.series) {
        points.push_back(xy_points(s));
        std::optional<ValueRange> sx;
        for (const XyPoint& p : points.back()) {
            if (!p.valid) continue;
            sx = pair_range_step(sx, std::pair{p.x, p.x}, false);
            yr = pair_range_step(yr, std::pair{p.y, p.y}, false);
        }
        if (!sx) continue;
        double back = 0, fwd = 0;
        for (const ResolvedTrendline& t : s.trendlines) {
            if (t.line.kind.kind() == TrendKind::MovingAverage) continue;
            back = std::max(back, trend_forecast_distance(t.line.backward));
            fwd = std::max(fwd, trend_forecast_distance(t.line.forward));
        }
        xr = pair_range_step(xr, std::pair{sx->first - back, sx->second + fwd}, false);
    }
    if (!xr || !yr) return;

    const ValueAxis x_axis{axis_scale(xr->first, xr->second, false),
                           series_number_format("General")};
    const ValueAxis y_axis{
        axis_scale(yr->first, yr->second, false),
        series_number_format(resolved.series.empty() ? "General"
                                                     : resolved.series[0].number_format)};
    const PlotRect rect =
        draw_axis_frame(canvas, plot_rect, x_axis, y_axis, nullptr, false, chart.gridlines);
    if (!rect.drawable()) return;
    auto map_x = [&](double x) { return axis_position(x, x_axis.scale, rect.x, rect.width); };
    auto map_y = [&](double y) {
        return rect.y + rect.height -
               static_cast<float>(value_fraction(y, y_axis.scale.lo, y_axis.scale.hi)) *
                   rect.height;
    };
    const LineOptions clip{false, rect.x, rect.y, rect.width, rect.height};

    for (std::size_t i = 0; i < resolved.series.size(); ++i) {
        const ResolvedSeries& s = resolved.series[i];
        const std::vector<XyPoint>& pts = points[i];
        std::vector<GappedPoint> mapped(pts.size());
        for (std::size_t k = 0; k < pts.size(); ++k)
            if (pts[k].valid) mapped[k] = {true, map_x(pts[k].x), map_y(pts[k].y)};
        if (chart.kind == ChartKind::Bubble) {
            draw_bubbles(canvas, s, pts, mapped, rect);
        } else if (chart.kind == ChartKind::ScatterLines ||
                   (chart.kind == ChartKind::Scatter && s.kind == ChartKind::ScatterLines)) {
            LineOptions opt = clip;
            opt.smooth = s.smooth;
            draw_series_line(canvas, mapped, s.color, 2.0f, opt);
            if (pts.size() < 501) draw_markers(canvas, mapped, 3.5f, s.color);
        } else {
            draw_markers(canvas, mapped, 3.5f, s.color);
        }
        if (!chart.data_labels || pts.size() > kMaxLabelledPoints) continue;
        for (std::size_t k = 0; k < pts.size(); ++k) {
            if (!mapped[k].valid) continue;
            add_label(canvas, chart_number_text(y_axis.format, pts[k].y), mapped[k].x,
                      mapped[k].y - 6.0f, TextAnchor::Middle, TextBaseline::Bottom);
        }
    }

    std::vector<std::string> trend_labels;
    const AxisScale& xs = x_axis.scale;
    const AxisScale& ys = y_axis.scale;
    for (std::size_t i = 0; i < resolved.series.size(); ++i) {
        const ResolvedSeries& s = resolved.series[i];
        if (s.trendlines.empty()) continue;
        std::vector<std::pair<double, double>> data;
        for (const XyPoint& p : points[i])
            if (p.valid) data.emplace_back(p.x, p.y);
        draw_trendlines(
            canvas, s, data, xs.lo, xs.hi,
            [&](double x, double y) {
                return std::pair{(x - xs.lo) / (xs.hi - xs.lo), (y - ys.lo) / (ys.hi - ys.lo)};
            },
            [&](double ux, double uy) {
                return ChartPoint{rect.x + static_cast<float>(ux) * rect.width,
                                  rect.y + rect.height - static_cast<float>(uy) * rect.height};
            },
            trend_labels);
    }
    draw_trendline_labels(canvas, rect, trend_labels);
}

}  // namespace calvix::chart
