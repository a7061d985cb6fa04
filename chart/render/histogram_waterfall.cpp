// chart/render/histogram_waterfall.cpp — plot_histogram and plot_waterfall.
#include <algorithm>
#include <cmath>

#include "chart/render/plot_common.h"
#include "chart/render/stat_plots.h"
#include "core/unicode.h"

namespace calvix::chart {

namespace {

// legend_entries repeats these two colours as literals for its waterfall entries; change them
// together or the legend stops matching the bars.
constexpr Rgba kIncrease = Rgba::from_rgb(0x3E9B5F);
constexpr Rgba kDecrease = Rgba::from_rgb(0xD64F45);

// The text sits with its bottom 2 above `top`, so callers pass the upper edge of the bar, even for
// a bar that goes down.
void data_label(const ChartCanvas& canvas, std::string text, float x, float top) {
    add_label(canvas, std::move(text), x, top - 2.0f, TextAnchor::Middle, TextBaseline::Bottom);
}

}  // namespace

// Splits the data into equal bins, their number being the square root of the point count rounded
// up. Ten values from 1 to 10 give 4 bins of width 2.25 with upper edges 3.25, 5.5, 7.75 and 10.
// `data` must not be empty, since minmax needs an element; plot_histogram checks this first.
Histogram histogram_bins(std::span<const double> data) {
    Histogram h;
    const auto [lo, hi] = std::ranges::minmax(data);
    const double root = std::ceil(std::sqrt(static_cast<double>(data.size())));
    // The cap is tested while the root is still a double, before the conversion to an integer.
    std::size_t b = root >= static_cast<double>(kMaxHistogramBins) ? kMaxHistogramBins
                                                                   : static_cast<std::size_t>(root);
    b = std::max<std::size_t>(b, 1);
    const double span = hi - lo;
    const bool spread = std::isfinite(span) && span > 0;
    // Equal values, or a span that overflows, go into one bin. This must precede the width, which
    // divides by b. Five times 5 gives min 5, width 1 and the single upper edge 5.
    if (!spread) b = 1;
    h.min = lo;
    h.width = spread ? span / static_cast<double>(b) : 1.0;
    for (std::size_t k = 0; k + 1 < b; ++k)
        h.upper_edges.push_back(lo + static_cast<double>(k + 1) * h.width);
    // The last edge is the maximum itself rather than a computed sum, so rounding cannot leave the
    // maximum outside. Taking the larger of the two also keeps the edges sorted, as lower_bound
    // needs.
    h.upper_edges.push_back(std::max(hi, lo + static_cast<double>(b - 1) * h.width));
    h.counts.assign(b, 0);
    for (double v : data) {
        // Finds the first upper edge not below v, so a bin includes its upper edge: with the edges
        // above, 3.25 falls into the first bin and 3.26 into the second. The minimum also lands in
        // the first.
        const auto it = std::ranges::lower_bound(h.upper_edges, v);
        const std::size_t k = std::min(static_cast<std::size_t>(it - h.upper_edges.begin()), b - 1);
        ++h.counts[k];
    }
    return h;
}

void plot_histogram(const ChartCanvas& canvas, const model::Chart& chart,
                    const ResolvedChart& resolved, const PlotRect& plot_rect) {
    if (resolved.series.empty()) return;
    const ResolvedSeries& s = resolved.series[0];
    std::vector<double> data;
    for (const PointValue& p : s.values)
        if (p.valid) data.push_back(p.value);
    if (data.empty()) return;
    const Histogram h = histogram_bins(data);
    const std::size_t b = h.counts.size();
    const SeriesNumberFormat fmt = first_series_format(resolved);
    const double text_step = h.width / 10;
    std::vector<std::string> texts;
    texts.reserve(b);
    for (std::size_t k = 0; k < b; ++k) {
        texts.push_back(
            (k == 0 ? "[" : "(") +
            chart_number_text(fmt, h.min + static_cast<double>(k) * h.width, text_step) + ", " +
            chart_number_text(fmt, h.upper_edges[k], text_step) + "]");
    }
    const std::uint64_t largest = *std::ranges::max_element(h.counts);
    // The axis shows counts, not series values, hence the fixed start at 0 and a number format of
    // its own.
    const ValueAxis axis{axis_scale(0, static_cast<double>(largest), true),
                         series_number_format("General")};
    const PlotRect rect = draw_axis_frame(canvas, plot_rect, CategoryTexts{texts, {}}, axis,
                                          nullptr, false, chart.gridlines);
    if (!rect.drawable()) return;
    // Bars take the full slot width and touch each other; the white stroke separates them.
    const float sw = rect.width / static_cast<float>(b);
    const float bottom = rect.y + rect.height;
    for (std::size_t k = 0; k < b; ++k) {
        const float top = upward_position(static_cast<double>(h.counts[k]), axis.scale, rect);
        const float x = rect.x + static_cast<float>(k) * sw;
        canvas.list.emplace_back(RectPrim{x, top, sw, bottom - top, 0, s.color,
                                          ChartStroke{Rgba::from_rgb(0xFFFFFF), 0.75f}});
        if (chart.data_labels) data_label(canvas, std::to_string(h.counts[k]), x + sw / 2, top);
    }
}

// Turns the first series into running steps, each starting where the one before ended, and closes
// with a total bar measured from 0. Values 100, -30 and 20 give 0 to 100, 100 to 70, 70 to 90 and
// a total of 0 to 90. All steps must be known before the axis is scaled, so drawing is a second
// loop.
void plot_waterfall(const ChartCanvas& canvas, const model::Chart& chart,
                    const ResolvedChart& resolved, const PlotRect& plot_rect) {
    if (resolved.series.empty()) return;
    const ResolvedSeries& s = resolved.series[0];
    std::size_t m = std::min(std::max(resolved.categories.size(), s.values.size()), kMaxStatPoints);
    if (m == 0) return;
    std::vector<std::string> texts;
    std::vector<double> values;
    texts.reserve(m + 1);
    values.reserve(m + 1);
    for (std::size_t j = 0; j < m; ++j) {
        texts.push_back(category_text(resolved, j));
        // A missing or invalid value counts as 0, so the point keeps its slot and leaves the level
        // unchanged.
        values.push_back(j < s.values.size() && s.values[j].valid ? s.values[j].value : 0.0);
    }
    // The last point is the total if its text contains "total" in any letter case, as in "Grand
    // Total". Otherwise a slot is appended and m grows by one, which is why both vectors reserve m
    // + 1.
    const bool given_total = lowercase_full(texts.back()).find("total") != std::string::npos;
    if (!given_total) {
        texts.emplace_back("Total");
        values.push_back(0);
        ++m;
    }
    std::vector<WaterfallStep> steps;
    steps.reserve(m);
    double running = 0;
    for (std::size_t j = 0; j < m; ++j) {
        WaterfallStep step;
        if (j + 1 == m) {
            // A total supplied by the data wins over the running sum unless it is 0, which also
            // covers a missing value.
            step = {0, given_total && values[j] != 0 ? values[j] : running,
                    WaterfallStep::Kind::Total};
        } else {
            const double sum = running + values[j];
            // Keeps the running level finite: large sums are held within 1e300 either way, and a
            // sum that is not finite sets the level to 0.
            step = {running, std::isfinite(sum) ? std::clamp(sum, -1e300, 1e300) : 0.0,
                    values[j] >= 0 ? WaterfallStep::Kind::Increase : WaterfallStep::Kind::Decrease};
        }
        running = step.end;
        steps.push_back(step);
    }
    std::vector<std::pair<double, double>> ends;
    ends.reserve(steps.size());
    for (const WaterfallStep& st : steps) ends.emplace_back(st.start, st.end);
    const ValueRange range = step_value_range(ends).value_or(ValueRange{0, 0});
    const SeriesNumberFormat fmt = first_series_format(resolved);
    const ValueAxis axis{axis_scale(range.first, range.second, true), fmt};
    const PlotRect rect = draw_axis_frame(canvas, plot_rect, CategoryTexts{texts, {}}, axis,
                                          nullptr, false, chart.gridlines);
    if (!rect.drawable()) return;
    const bool labels = chart.data_labels && m <= 200;
    const float sw = rect.width / static_cast<float>(m);
    // A bar takes two thirds of its slot, leaving a sixth free on either side.
    const float bw = sw / 1.5f;
    for (std::size_t l = 0; l < m; ++l) {
        const WaterfallStep& st = steps[l];
        const float xl = rect.x + sw * (static_cast<float>(l) + 0.5f) - bw / 2;
        const float ys = upward_position(st.start, axis.scale, rect),
                    ye = upward_position(st.end, axis.scale, rect);
        const Rgba fill = st.kind == WaterfallStep::Kind::Increase   ? kIncrease
                          : st.kind == WaterfallStep::Kind::Decrease ? kDecrease
                                                                     : s.color;
        const float top = std::min(ys, ye);
        // The minimum height of 0.5 keeps a step without change visible as a thin line.
        canvas.list.emplace_back(
            RectPrim{xl, top, bw, std::max(std::fabs(ys - ye), 0.5f), 0, fill, {}});
        // The connector runs at the level where this step ends, from the bar's right edge to the
        // left edge of the next bar, which lies exactly one slot further. The last bar has none.
        if (m <= 500 && l + 1 < m)
            canvas.list.emplace_back(
                PolylinePrim{{{xl + bw, ye}, {xl + sw, ye}}, kAxisLineGrey, 0.75f, true});
        if (labels) {
            // A step shows its change and the total its level: 100 to 70 is labelled -30, not 70.
            const double shown = st.kind == WaterfallStep::Kind::Total ? st.end : st.end - st.start;
            data_label(canvas, chart_number_text(fmt, shown), xl + bw / 2, top);
        }
    }
}

}  // namespace calvix::chart
