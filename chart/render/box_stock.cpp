// chart/render/box_stock.cpp — plot_box_whisker and plot_stock.
#include <algorithm>
#include <cmath>

#include "chart/render/plot_common.h"
#include "chart/render/stat_plots.h"

namespace calvix::chart {

namespace {

// Appends box-and-whisker or stock marks to the canvas's display list. Both plots take the value
// range of the series, build a value axis from it, have draw_axis_frame draw the frame, and place
// their marks with upward_position inside the rectangle it returns. The frame has to come first
// because that rectangle fixes the slot widths and positions. Later primitives cover earlier ones,
// so the order of the drawing calls decides what stays visible.
constexpr Rgba kDarkGrey = Rgba::from_rgb(0x404040);
constexpr Rgba kWhite = Rgba::from_rgb(0xFFFFFF);

void segment(const ChartCanvas& canvas, float x0, float y0, float x1, float y1, Rgba c, float w) {
    canvas.list.emplace_back(PolylinePrim{{{x0, y0}, {x1, y1}}, c, w, false});
}

double quantile(std::span<const double> s, double t) {
    const std::size_t i = static_cast<std::size_t>(std::floor(t));
    const double lo = s[i];
    const double hi = i + 1 < s.size() ? s[i + 1] : lo;
    return lo + (hi - lo) * (t - static_cast<double>(i));
}

}  // namespace

// Needs a non-empty span in ascending order. For {1, 2, 3, 4, 100}, inclusive, the quartiles are
// 2, 3 and 4, the fences -1 and 7, the whisker ends 1 and 4, and the mean 22.
BoxStats box_stats(std::span<const double> s, bool inclusive) {
    const double n = static_cast<double>(s.size());
    // Four values put the first quartile at index 0.75 when inclusive, else at 5 × 0.25 - 1 =
    // 0.25. The second formula can leave the list (-0.5 for a single value), hence the clamp to 0
    // and n - 1.
    auto position = [&](double p) {
        return inclusive ? (n - 1) * p : std::min(n - 1, std::max((n + 1) * p - 1, 0.0));
    };
    BoxStats b;
    b.q1 = quantile(s, position(0.25));
    b.median = quantile(s, position(0.5));
    b.q3 = quantile(s, position(0.75));
    const double iqr = b.q3 - b.q1;
    b.lower_fence = b.q1 - 1.5 * iqr;
    b.upper_fence = b.q3 + 1.5 * iqr;
    // Whiskers end at data values, not at the fences. A value equal to a fence still counts as
    // inside, which matches the strict comparisons that pick the outliers in plot_box_whisker.
    const auto low = std::ranges::lower_bound(s, b.lower_fence);
    b.lower_end = low != s.end() ? *low : b.q1;
    const auto high = std::ranges::upper_bound(s, b.upper_fence);
    b.upper_end = high != s.begin() ? *(high - 1) : b.q3;
    double sum = 0;
    for (double v : s) sum += v;
    b.mean = sum / n;
    return b;
}

void plot_box_whisker(const ChartCanvas& canvas, const model::Chart& chart,
                      const ResolvedChart& resolved, const PlotRect& plot_rect) {
    const auto range = series_value_range(resolved.series);
    if (!range) return;
    const ValueAxis axis{axis_scale(range->first, range->second, false),
                         series_number_format(resolved.series[0].number_format)};
    std::vector<std::string> names;
    names.reserve(resolved.series.size());
    for (const ResolvedSeries& s : resolved.series) names.push_back(s.name);
    const PlotRect rect = draw_axis_frame(canvas, plot_rect, CategoryTexts{names, {}}, axis,
                                          nullptr, false, chart.gridlines);
    if (!rect.drawable()) return;
    const float sw =
        rect.width / static_cast<float>(std::max<std::size_t>(resolved.series.size(), 1));
    const float bw = std::min(0.4f * sw, 80.0f);
    auto y = [&](double v) { return upward_position(v, axis.scale, rect); };

    for (std::size_t j = 0; j < resolved.series.size(); ++j) {
        const ResolvedSeries& s = resolved.series[j];
        std::vector<double> data;
        for (const PointValue& p : s.values)
            if (p.valid) data.push_back(p.value);
        // A series without valid values leaves its slot empty; j still advances, so the other
        // boxes stay aligned with their names.
        if (data.empty()) continue;
        // std::strong_order ranks even NaN and signed zeros, so the comparison is a valid ordering
        // for sort whatever the doubles hold.
        std::ranges::sort(data, [](double a, double b) { return std::strong_order(a, b) < 0; });
        const bool inclusive = j < chart.series.size() &&
                               chart.series[j].quartiles == model::QuartileMethod::Inclusive;
        const BoxStats b = box_stats(data, inclusive);
        const float xc = rect.x + (static_cast<float>(j) + 0.5f) * sw;
        const Rgba c = s.color;
        segment(canvas, xc, y(b.upper_end), xc, y(b.q3), c, 1.25f);
        segment(canvas, xc, y(b.q1), xc, y(b.lower_end), c, 1.25f);
        segment(canvas, xc - bw / 4, y(b.upper_end), xc + bw / 4, y(b.upper_end), c, 1.25f);
        segment(canvas, xc - bw / 4, y(b.lower_end), xc + bw / 4, y(b.lower_end), c, 1.25f);
        // The larger value has the smaller y, so q3 gives the top edge. Equal quartiles still
        // leave a box 0.5 high, and the white median and mean marks must follow it to show on the
        // fill.
        canvas.list.emplace_back(
            RectPrim{xc - bw / 2, y(b.q3), bw, std::max(y(b.q1) - y(b.q3), 0.5f), 0, c, {}});
        segment(canvas, xc - bw / 2, y(b.median), xc + bw / 2, y(b.median), kWhite, 1.5f);
        const float ym = y(b.mean);
        segment(canvas, xc - 3, ym - 3, xc + 3, ym + 3, kWhite, 1.25f);
        segment(canvas, xc - 3, ym + 3, xc + 3, ym - 3, kWhite, 1.25f);
        std::size_t outliers = 0;
        for (double v : data) {
            if (outliers >= kMaxOutliers) break;
            if (!(v < b.lower_fence || v > b.upper_fence)) continue;
            canvas.list.emplace_back(
                CirclePrim{xc, y(v), 2.5f, std::nullopt, ChartStroke{c, 1.0f}});
            ++outliers;
        }
    }
}

void plot_stock(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& resolved,
                const PlotRect& plot_rect) {
    std::size_t n = resolved.categories.size();
    for (const ResolvedSeries& s : resolved.series) n = std::max(n, s.values.size());
    const std::size_t m = std::min(n, kMaxStatPoints);
    if (m == 0) return;
    const auto range = series_value_range(resolved.series);
    if (!range) return;
    std::vector<std::string> texts;
    texts.reserve(m);
    for (std::size_t j = 0; j < m; ++j) texts.push_back(category_text(resolved, j));
    const ValueAxis axis{axis_scale(range->first, range->second, false),
                         series_number_format(resolved.series[0].number_format)};
    const PlotRect rect = draw_axis_frame(canvas, plot_rect, CategoryTexts{texts, {}}, axis,
                                          nullptr, false, chart.gridlines);
    if (!rect.drawable()) return;

    const ResolvedSeries* open = nullptr;
    const ResolvedSeries* high = nullptr;
    const ResolvedSeries* low = nullptr;
    const ResolvedSeries* close = nullptr;
    const auto& ss = resolved.series;
    // The number of series alone decides their roles, in the order open, high, low, close. Series
    // after the fourth draw no marks but still widen the value range and can add categories.
    switch (ss.size()) {
        case 1:
            close = &ss[0];
            break;
        case 2:
            high = &ss[0], low = &ss[1];
            break;
        case 3:
            high = &ss[0], low = &ss[1], close = &ss[2];
            break;
        default:
            open = &ss[0], high = &ss[1], low = &ss[2], close = &ss[3];
            break;
    }
    auto value = [](const ResolvedSeries* s, std::size_t j) -> std::optional<double> {
        if (s && j < s->values.size() && s->values[j].valid) return s->values[j].value;
        return std::nullopt;
    };
    const float sw = rect.width / static_cast<float>(m);
    const float tick = std::max(0.25f * sw, 1.0f);
    const float body = std::max(0.5f * sw, 1.0f);
    auto y = [&](double v) { return upward_position(v, axis.scale, rect); };
    for (std::size_t j = 0; j < m; ++j) {
        const float xc = rect.x + (static_cast<float>(j) + 0.5f) * sw;
        const auto o = value(open, j), h = value(high, j), l = value(low, j), c = value(close, j);
        if (h && l) segment(canvas, xc, y(*h), xc, y(*l), kDarkGrey, 1.25f);
        if (o && c) {
            // Drawn after the high-low line so that the body covers its middle. A close equal to
            // the open gives a white body, kept 0.75 high so that it stays visible.
            canvas.list.emplace_back(RectPrim{xc - body / 2, std::min(y(*c), y(*o)), body,
                                              std::max(std::fabs(y(*o) - y(*c)), 0.75f), 0,
                                              *c >= *o ? kWhite : kDarkGrey,
                                              ChartStroke{kDarkGrey, 1.0f}});
        } else if (c) {
            // Reached when the open is missing at this category. The test is on the high series,
            // not its value here: with one, the close is a tick to the right, and a lone close
            // series gets dots.
            if (high)
                segment(canvas, xc, y(*c), xc + tick, y(*c), kDarkGrey, 1.25f);
            else
                canvas.list.emplace_back(CirclePrim{xc, y(*c), 2.5f, kDarkGrey, std::nullopt});
        }
    }
}

}  // namespace calvix::chart
