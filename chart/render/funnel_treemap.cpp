// chart/render/funnel_treemap.cpp — plot_funnel, plot_treemap and the
// squarified row layout.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/fit_text.h"
#include "chart/render/round_plots.h"
#include "chart/series_color.h"

namespace calvix::chart {

namespace {

// Areas of a squarifying row: sum, smallest and largest.
struct RowStats {
    // The starting values let the first area added become both the smallest and the largest, so an
    // empty row needs no special case in with().
    double sum = 0;
    double smallest = std::numeric_limits<double>::infinity();
    double largest = 0;

    // Returns a new value and leaves this one alone, so plot_treemap can try an area in the row
    // before committing to it.
    RowStats with(double area) const {
        return {sum + area, std::min(smallest, area), std::max(largest, area)};
    }
    // Gives the largest side ratio in the row if it were laid along `side`, where 1 is a square.
    // Areas 40 and 60 on a side of 10 make a strip 10 thick with tiles 10 by 4 and 10 by 6. The
    // smallest area yields 10000 / (100 * 40) = 2.5 and the largest 0.6, so the result is 2.5. An
    // empty row or a side of zero counts as infinitely bad.
    double worst(double side) const {
        if (!(side > 0) || !(sum > 0)) return std::numeric_limits<double>::infinity();
        const double side2 = side * side;
        return std::max(sum * sum / (side2 * smallest), side2 * largest / (sum * sum));
    }
};

}  // namespace

// Draws the first series as centred bars, one slot per point from top to bottom, with category
// labels in a column at the left. Bar widths are relative to the largest magnitude, so the values
// must be scanned before anything is drawn.
void plot_funnel(const ChartCanvas& canvas, const model::Chart& chart,
                 const ResolvedChart& resolved, const PlotRect& r) {
    if (resolved.series.empty()) return;
    const ResolvedSeries& s = resolved.series[0];
    // The longer of the two lists decides the slot count, so a category without a value keeps its
    // slot and label but gets no bar.
    const std::size_t m =
        std::min(std::max(resolved.categories.size(), s.values.size()), kMaxPiePoints);
    if (m == 0) return;
    std::vector<double> v(m, 0.0);
    double d = 0;
    for (std::size_t j = 0; j < m && j < s.values.size(); ++j) {
        // Widths use the magnitude, while the data label further down prints the signed value: -50
        // is as wide as 50 and still reads as negative. Invalid points stay at 0.
        if (s.values[j].valid) v[j] = std::fabs(s.values[j].value);
        d = std::max(d, v[j]);
    }
    // Guards the division by d below; with no magnitude above zero nothing is drawn.
    if (!(d > 0)) return;
    std::vector<std::string> labels;
    labels.reserve(m);
    float widest = 0;
    for (std::size_t j = 0; j < m; ++j) {
        labels.push_back(category_text(resolved, j));
        // Later labels are not measured, which bounds the cost, but they are still fitted to
        // label_room when drawn.
        if (j < kMaxMeasuredCategories)
            widest = std::max(widest, canvas.text_width(labels.back(), kLabelSize));
    }
    const float e = 8 + widest;
    if (!(r.height > 4)) return;
    // The label column takes what the widest label needs, up to 35% of the width. For a width of
    // 200 and a widest label of 42, e is 50, below the limit of 70, so the bars get 150. A widest
    // label of 90 would be held to a column of 70.
    const float a = std::min(0.35f * r.width, e);
    const float g = r.width - a;
    if (!(g > 4) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
    // The room for a label is a - 8; when the column is not narrowed that is
    // the widest label itself, taken as measured so that rounding in
    // (8 + widest) - 8 cannot cut the widest label.
    const float label_room = a < e ? a - 8 : widest;
    const float hb = r.height / static_cast<float>(m);
    const float tb = 0.85f * hb;
    const float left = r.x + a;
    const float mid = left + g / 2;
    const SeriesNumberFormat fmt = series_number_format(s.number_format);
    for (std::size_t j = 0; j < m; ++j) {
        // With v = 30, d = 120 and g = 200 the bar is 50 wide and starts 75 right of `left`, which
        // centres it on `mid`.
        const float bw = static_cast<float>(v[j] / d) * g;
        const float yt = r.y + static_cast<float>(j) * hb + (hb - tb) / 2;
        if (bw > 0)
            canvas.list.emplace_back(RectPrim{left + (g - bw) / 2, yt, bw, tb, 0, s.color, {}});
        // Slots this low keep their bar but lose both the number and the category label.
        if (!(hb >= 8.1f)) continue;
        const float yc = yt + tb / 2;
        if (chart.data_labels) {
            const double raw = j < s.values.size() && s.values[j].valid ? s.values[j].value : 0.0;
            std::string text = chart_number_text(fmt, raw);
            const float w = canvas.text_width(text, kLabelSize);
            // The contrast colour is for text lying on the bar. When the bar is not at least 4
            // wider than the number, the text reaches past it and grey is used instead.
            const Rgba color = bw >= w + 4 ? label_color_on(s.color) : kLabelGrey;
            add_label(canvas, std::move(text), mid, yc, TextAnchor::Middle, TextBaseline::Middle,
                      color);
        }
        add_label(canvas, fit_text(canvas, labels[j], kLabelSize, label_room), left - 6, yc,
                  TextAnchor::End, TextBaseline::Middle);
    }
}

// Places one finished row against the shorter side of `rem` and cuts its strip off `rem`, so the
// next call continues in what is left. With `rem` 100 by 50 and areas 1000 and 1500, the strip is
// 2500 / 50 = 50 wide, the tiles are 20 and 30 high, and `rem` shrinks to 50 by 50. Areas must
// already be in drawing units.
void layout_treemap_row(std::span<const std::pair<std::uint64_t, double>> row, PlotRect& rem,
                        std::vector<TreemapTile>& tiles) {
    double s = 0;
    for (const auto& item : row) s += item.second;
    if (!(s > 0)) return;
    if (rem.width >= rem.height) {
        // The lower bound of 1e-6 here and below keeps the divisions defined when the remainder
        // has shrunk to nothing.
        const double d = s / std::max(static_cast<double>(rem.height), 1e-6);
        float y = rem.y;
        for (const auto& [index, area] : row) {
            const float h = static_cast<float>(area / std::max(d, 1e-6));
            tiles.push_back({index, rem.x, y, static_cast<float>(d), h});
            y += h;
        }
        rem.x += static_cast<float>(d);
        // Rounding could take slightly more than is left, so the remainder is held at zero.
        rem.width = std::max(rem.width - static_cast<float>(d), 0.0f);
    } else {
        const double c = s / std::max(static_cast<double>(rem.width), 1e-6);
        float x = rem.x;
        for (const auto& [index, area] : row) {
            const float w = static_cast<float>(area / std::max(c, 1e-6));
            tiles.push_back({index, x, rem.y, w, static_cast<float>(c)});
            x += w;
        }
        rem.y += static_cast<float>(c);
        rem.height = std::max(rem.height - static_cast<float>(c), 0.0f);
    }
}

// Sorts the positive values, scales them to areas that fill the plot, groups them greedily into
// rows and then draws the tiles. For 100 by 60 and values 3, 2, 1 the areas are 3000, 2000 and
// 1000. Adding 2000 to the first row would worsen its ratio from 1.2 to about 3.5, so 3000 is laid
// out alone as 50 by 60 and the next row starts in the remaining 50 by 60.
void plot_treemap(const ChartCanvas& canvas, const model::Chart& chart,
                  const ResolvedChart& resolved, const PlotRect& r) {
    if (resolved.series.empty()) return;
    const ResolvedSeries& series = resolved.series[0];
    std::vector<std::pair<std::uint64_t, double>> items;
    const std::size_t count = std::min(series.values.size(), kMaxTreemapPoints);
    for (std::size_t i = 0; i < count; ++i)
        if (series.values[i].valid && series.values[i].value > 0)
            items.emplace_back(i, series.values[i].value);
    // Rows are built from large to small. The stable sort keeps equal values in series order.
    std::ranges::stable_sort(items, [](const auto& a, const auto& b) {
        return std::strong_order(a.second, b.second) > 0;
    });
    double total = 0;
    for (const auto& item : items) total += item.second;
    const double area = static_cast<double>(r.width) * static_cast<double>(r.height);
    if (!(total > 0) || !(area > 0)) return;

    PlotRect rem = r;
    std::vector<TreemapTile> tiles;
    std::vector<std::pair<std::uint64_t, double>> row;
    RowStats stats;
    for (const auto& [index, value] : items) {
        const double a = area / total * value;
        if (!row.empty()) {
            const double side = std::min(rem.width, rem.height);
            // A tie keeps the item in the current row. If `side` is zero both ratios are infinite,
            // so the remaining items join this row too.
            if (stats.with(a).worst(side) > stats.worst(side)) {
                layout_treemap_row(row, rem, tiles);
                row.clear();
                stats = RowStats{};
            }
        }
        row.emplace_back(index, a);
        stats = stats.with(a);
    }
    // The loop lays out a row only when the next item would spoil it, so the last one is still
    // pending here. With no items the function has already returned.
    layout_treemap_row(row, rem, tiles);

    const SeriesNumberFormat fmt = series_number_format(series.number_format);
    for (const TreemapTile& t : tiles) {
        const Rgba p = point_color(resolved, t.index);
        canvas.list.emplace_back(RectPrim{t.x, t.y, t.width, t.height, 0, p,
                                          ChartStroke{Rgba::from_rgb(0xFFFFFF), 1.5f}});
        if (!(t.width > 24 && t.height > 14.4f)) continue;
        const Rgba ink = label_color_on(p);
        add_label(canvas,
                  fit_text(canvas, category_text(resolved, t.index), kLabelSize, t.width - 8),
                  t.x + 4, t.y + 4, TextAnchor::Start, TextBaseline::Top, ink);
        if (t.height > 28.8f && chart.data_labels) {
            add_label(canvas,
                      fit_text(canvas, chart_number_text(fmt, series.values[t.index].value),
                               kLabelSize, t.width - 8),
                      t.x + 4, t.y + 16.6f, TextAnchor::Start, TextBaseline::Top, ink);
        }
    }
}

}  // namespace calvix::chart
