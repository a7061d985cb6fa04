// chart/render/legend.cpp — legend entries, keys and layout.
#include "chart/render/legend.h"

#include <algorithm>
#include <cmath>

#include "chart/fit_text.h"
#include "chart/render/round_plots.h"
#include "chart/trend/trend_draw.h"
#include "chart/trend/trend_text.h"

namespace calvix::chart {

namespace {

using model::ChartKind;

// Height of one legend row. The offset 7.2 used when drawing entries is half of it and puts y at
// the row's middle, so the two must change together.
constexpr float kRowPitch = 14.4f;
constexpr float kEntryGap = 11.7f;

// Kinds without a case of their own, such as bars and areas, get a box. For a combo chart the
// caller passes the kind of the series, not that of the chart.
LegendKey key_of(ChartKind k) {
    switch (k) {
        case ChartKind::Line:
        case ChartKind::LineStacked:
        case ChartKind::ScatterLines:
        case ChartKind::Radar:
            return LegendKey::Line;
        case ChartKind::LineMarkers:
            return LegendKey::LineMarker;
        case ChartKind::Scatter:
        case ChartKind::Bubble:
            return LegendKey::Marker;
        default:
            return LegendKey::Box;
    }
}

// `room` is for the text alone; the caller must already have subtracted the key's width.
void draw_entry(const ChartCanvas& canvas, const LegendEntry& e, float x, float y, float room) {
    draw_legend_key(canvas, e.key, x, y, e.color);
    add_label(canvas, fit_text(canvas, e.text, kLabelSize, room), x + legend_key_width(e.key), y,
              TextAnchor::Start, TextBaseline::Middle);
}

// Fills centred rows from left to right at the top or bottom of `p`, then shrinks `p` by the
// block. Positions are taken from `p` before it changes, so the shrinking has to stay last.
void layout_rows(const ChartCanvas& canvas, bool top, const std::vector<LegendEntry>& entries,
                 PlotRect& p) {
    std::vector<float> widths;
    widths.reserve(entries.size());
    for (const LegendEntry& e : entries)
        widths.push_back(
            std::min(canvas.text_width(e.text, kLabelSize) + legend_key_width(e.key), p.width));
    // The legend may use up to 30% of the height, but gets at least one row: a height of 200 gives
    // 60 / 14.4, so 4 rows.
    const std::size_t max_rows =
        static_cast<std::size_t>(std::max(std::floor(0.3f * p.height / kRowPitch), 1.0f));
    std::vector<std::vector<std::size_t>> rows(1);
    float filled = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const float e = widths[i];
        // Widths 90, 80 and 60 in 200 fill 90, then 181.7 with the gap. The third would need 253.4
        // and starts a new row. The test on `filled` spares the first entry a gap.
        if (filled > 0 && filled + kEntryGap + e > p.width) {
            // Once the rows are used up, this entry and those after it are left out.
            if (rows.size() >= max_rows) break;
            rows.emplace_back();
            filled = e;
        } else {
            filled += filled > 0 ? kEntryGap + e : e;
        }
        rows.back().push_back(i);
    }
    const float block = static_cast<float>(rows.size()) * kRowPitch;
    const float t = top ? p.y : p.y + p.height - block;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const float y = t + kRowPitch * static_cast<float>(r) + 7.2f;
        float span = 0;
        for (std::size_t i : rows[r]) span += widths[i];
        // The row list starts with one empty row, and size() - 1 on it would wrap around, as the
        // type is unsigned.
        span += kEntryGap * static_cast<float>(rows[r].empty() ? 0 : rows[r].size() - 1);
        float x = p.x + std::max(p.width - span, 0.0f) / 2;
        for (std::size_t i : rows[r]) {
            const float k = legend_key_width(entries[i].key);
            // The extra 0.5 absorbs rounding from adding the key's width and taking it off again,
            // which could otherwise shorten a text that fits.
            draw_entry(canvas, entries[i], x, y, std::max(widths[i] - k, 0.0f) + 0.5f);
            x += widths[i] + kEntryGap;
        }
    }
    p.height -= block + 4;
    // At the top the plot must also move down; at the bottom the smaller height is enough.
    if (top) p.y += block + 4;
}

// Stacks the entries in one column at the left or right, centred vertically, and takes the column
// plus a gap of 8 from `p`. The column is as wide as the widest entry, up to 35% of the plot.
void layout_column(const ChartCanvas& canvas, bool left, const std::vector<LegendEntry>& entries,
                   PlotRect& p) {
    float widest = 0;
    for (const LegendEntry& e : entries)
        widest = std::max(widest, canvas.text_width(e.text, kLabelSize) + legend_key_width(e.key));
    const float column = std::min(widest, 0.35f * p.width);
    const std::size_t fit =
        static_cast<std::size_t>(std::max(std::floor(p.height / kRowPitch), 1.0f));
    // Entries that do not fit the height are dropped from the end: a height of 100 holds 6 of 9
    // entries.
    const std::size_t n = std::min(fit, entries.size());
    const float t = p.y + std::max(p.height - kRowPitch * static_cast<float>(n), 0.0f) / 2;
    const float x = left ? p.x : p.x + p.width - column;
    for (std::size_t j = 0; j < n; ++j) {
        const float k = legend_key_width(entries[j].key);
        draw_entry(canvas, entries[j], x, t + kRowPitch * static_cast<float>(j) + 7.2f,
                   std::max(column - k, 0.0f) + 0.5f);
    }
    p.width -= column + 8;
    if (left) p.x += column + 8;
}

}  // namespace

float legend_key_width(LegendKey key) {
    // These widths are the shapes drawn by draw_legend_key plus a gap of 4: 7.2 + 4 for the box
    // and 14.4 + 4 for the others. A change to a shape there needs one here.
    return key == LegendKey::Box ? 11.2f : 18.4f;
}

std::vector<LegendEntry> legend_entries(const model::Chart& chart, const ResolvedChart& resolved) {
    std::vector<LegendEntry> out;
    if (chart.legend == model::LegendPos::None) return out;
    switch (chart.kind) {
        case ChartKind::Pie:
        case ChartKind::Doughnut:
        case ChartKind::Treemap:
        case ChartKind::Sunburst: {
            // These kinds colour by point, so the legend lists the points of the first series. The
            // count comes from its values, not from the categories.
            const std::size_t n = std::min(
                resolved.series.empty() ? std::size_t{0} : resolved.series[0].values.size(),
                kMaxLegendCategories);
            out.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                out.push_back(
                    {category_text(resolved, i), point_color(resolved, i), LegendKey::Box});
            return out;
        }
        case ChartKind::Histogram:
        case ChartKind::Funnel:
        case ChartKind::Stock:
            return out;
        case ChartKind::Waterfall:
            if (resolved.series.empty()) return out;
            // The three entries stand for the kinds of step plot_waterfall draws; total bars use
            // the series colour there too.
            return {{"Increase", Rgba::from_rgb(0x3E9B5F), LegendKey::Box},
                    {"Decrease", Rgba::from_rgb(0xD64F45), LegendKey::Box},
                    {"Total", resolved.series[0].color, LegendKey::Box}};
        default:
            break;
    }
    const bool combo = chart.kind == ChartKind::Combo;
    const std::size_t count = std::min(resolved.series.size(), kMaxResolvedSeries);
    for (std::size_t i = 0; i < count; ++i) {
        const ResolvedSeries& s = resolved.series[i];
        out.push_back({s.name, s.color, key_of(combo ? s.kind : chart.kind)});
    }
    // A second pass, so that trendline entries follow all series entries instead of mixing with
    // them.
    for (std::size_t i = 0; i < count; ++i) {
        const ResolvedSeries& s = resolved.series[i];
        if (!draws_trendlines(combo ? s.kind : chart.kind)) continue;
        const std::size_t lines = std::min(s.trendlines.size(), kMaxTrendlines);
        for (std::size_t t = 0; t < lines; ++t) {
            const ResolvedTrendline& tl = s.trendlines[t];
            // A name set on the trendline wins; otherwise one is built from its kind and the
            // series name.
            out.push_back(
                {tl.line.name ? *tl.line.name : trendline_default_name(tl.line.kind, s.name),
                 tl.color, LegendKey::Line});
        }
    }
    return out;
}

void draw_legend_key(const ChartCanvas& canvas, LegendKey key, float x, float y, Rgba color) {
    switch (key) {
        case LegendKey::Box:
            canvas.list.emplace_back(RectPrim{x, y - 3.6f, 7.2f, 7.2f, 0, color, {}});
            return;
        case LegendKey::Line:
        case LegendKey::LineMarker:
            canvas.list.emplace_back(PolylinePrim{{{x, y}, {x + 14.4f, y}}, color, 2.0f, false});
            // The circle is added after the line so that it lies on top, centred on the line's
            // length of 14.4.
            if (key == LegendKey::LineMarker)
                canvas.list.emplace_back(CirclePrim{x + 7.2f, y, 2.52f, color, std::nullopt});
            return;
        case LegendKey::Marker:
            canvas.list.emplace_back(CirclePrim{x + 7.2f, y, 2.88f, color, std::nullopt});
            return;
    }
}

// `plot` is changed in place, so the chart has to be drawn with the rectangle as it stands after
// this call.
void layout_legend(const ChartCanvas& canvas, model::LegendPos position,
                   const std::vector<LegendEntry>& entries, PlotRect& plot) {
    switch (position) {
        case model::LegendPos::None:
            return;
        case model::LegendPos::Bottom:
        case model::LegendPos::Top:
            layout_rows(canvas, position == model::LegendPos::Top, entries, plot);
            return;
        case model::LegendPos::Left:
        case model::LegendPos::Right:
            layout_column(canvas, position == model::LegendPos::Left, entries, plot);
            return;
    }
}

}  // namespace calvix::chart
