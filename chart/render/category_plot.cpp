// chart/render/category_plot.cpp — plot_category_chart: stacking, value axes,
// category slots, then areas, bars and lines in three passes, their data
// labels and trendlines.
#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "chart/render/axes_plots.h"
#include "chart/render/lines.h"
#include "chart/series_color.h"
#include "chart/trend/trend_draw.h"
#include "chart/trend/trend_fit.h"

namespace calvix::chart {

namespace {

using model::ChartKind;

// Draws column, bar, line and area charts by first turning each series into a plan of base and top
// values, then mapping those to chart coordinates. The plans run parallel to resolved.series, so
// one index reaches both the stacked geometry and the raw values that labels and trendlines use.
// Stacking must finish before the axes are scaled, because the scale covers the stacked extents.
// The frame must be drawn before any mark, because the rectangle it returns fixes the slot size
// held in Geometry. All drawing appends to the canvas's list, so call order is also stacking order
// on screen.
struct ValuePoint {
    bool valid = false;
    // Both ends are in axis units, or shares of the category total for percent styles. A negative
    // bar has its top below its base.
    double base = 0;
    double top = 0;
};

// This test and is_area compare enum positions, so they hold only while PlotStyle keeps the three
// bar styles first and the three area styles last.
bool is_bar(PlotStyle s) {
    return s <= PlotStyle::Stacked100;
}
bool is_line(PlotStyle s) {
    return s == PlotStyle::Line || s == PlotStyle::LineStacked;
}
bool is_area(PlotStyle s) {
    return s >= PlotStyle::Area;
}
bool is_percent(PlotStyle s) {
    return s == PlotStyle::Stacked100 || s == PlotStyle::AreaStacked100;
}

// A group per (axis, style): index axis × 8 + style.
std::size_t group_of(int axis, PlotStyle s) {
    // Axis 0 or 1 with styles 0 to 7 gives 0 to 15, which is why the totals and running sums are
    // arrays of 16. Axis 1 with Line is 8 + 3 = 11.
    return static_cast<std::size_t>(axis) * 8 + static_cast<std::size_t>(s);
}

struct SeriesPlan {
    // Kept beside the style because several kinds share one: Line and LineMarkers both plot as
    // PlotStyle::Line, but only the latter gets markers.
    ChartKind kind;
    PlotStyle style;
    int axis = 0;
    std::vector<ValuePoint> points;
    std::size_t bar_position = 0;
};

// The valid value l of a series, if any.
std::optional<double> raw_value(const ResolvedSeries& s, std::size_t l) {
    if (l < s.values.size() && s.values[l].valid) return s.values[l].value;
    return std::nullopt;
}

// Keeps the running sum of stacked lines and areas finite: a NaN or infinite top becomes 0, and a
// huge finite one is held at ±1e300, so one bad step does not spoil the series above it.
double clamp_top(double top) {
    return std::isfinite(top) ? std::clamp(top, -1e300, 1e300) : 0.0;
}

// Scales one axis from the stacked extents of the series assigned to it, and takes the number
// format from the first of them. With no valid point the range falls back to 0 to 0.
ValueAxis value_axis_for(const std::vector<SeriesPlan>& plans, const ResolvedChart& resolved,
                         int axis) {
    std::optional<ValueRange> range;
    bool all_percent = true, any_filled = false;
    const ResolvedSeries* first = nullptr;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (p.axis != axis) continue;
        if (!first) first = &resolved.series[i];
        all_percent = all_percent && is_percent(p.style);
        any_filled = any_filled || !is_line(p.style);
        for (const ValuePoint& v : p.points)
            if (v.valid) range = pair_range_step(range, std::pair{v.base, v.top}, is_line(p.style));
    }
    const ValueRange r = range.value_or(ValueRange{0, 0});
    if (first && all_percent) {
        // An axis with only percent styles gets fixed ends: shares from -0.25 to 0.75 give -1 to
        // 1, only negative ones -1 to 0, and otherwise 0 to 1. The 1e-9 margins keep rounding
        // errors from adding a half.
        const bool negative = r.first < -1e-9;
        const AxisScale scale{negative ? -1.0 : 0.0, negative && r.second <= 1e-9 ? 0.0 : 1.0, 0.2};
        return {scale, series_number_format("0%")};
    }
    return {axis_scale(r.first, r.second, any_filled),
            series_number_format(first ? first->number_format : "General")};
}

struct Geometry {
    PlotRect rect;
    bool horizontal;
    float slot;

    // Horizontal charts count categories from the bottom edge upward. With rect.y = 10, height 200
    // and slot 20, category 0 is centred at 210 - 10 = 200.
    float centre(std::size_t j) const {
        const float off = (static_cast<float>(j) + 0.5f) * slot;
        return horizontal ? rect.y + rect.height - off : rect.x + off;
    }
    float map(double v, const AxisScale& s) const {
        const float t = static_cast<float>(value_fraction(v, s.lo, s.hi));
        return horizontal ? rect.x + t * rect.width : rect.y + rect.height - t * rect.height;
    }
    // A point at category coordinate c and value coordinate m.
    ChartPoint at(float c, float m) const {
        return horizontal ? ChartPoint{m, c} : ChartPoint{c, m};
    }
};

void draw_areas(const ChartCanvas& canvas, const std::vector<SeriesPlan>& plans,
                const ResolvedChart& resolved, const std::array<ValueAxis, 2>& axes,
                const Geometry& g, bool labels) {
    // Labels wait until every area is drawn; otherwise the next series' fill would cover them.
    std::vector<TextPrim> pending;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (!is_area(p.style)) continue;
        const ResolvedSeries& s = resolved.series[i];
        const AxisScale& scale = axes[p.axis].scale;
        std::vector<ChartPoint> top, base;
        top.reserve(p.points.size());
        base.reserve(p.points.size());
        // An invalid point puts both edges at 0 instead of being skipped, so top and base receive
        // the same number of points.
        for (std::size_t l = 0; l < p.points.size(); ++l) {
            const ValuePoint& v = p.points[l];
            const float c = g.centre(l);
            top.push_back(g.at(c, g.map(v.valid ? v.top : 0.0, scale)));
            base.push_back(g.at(c, g.map(v.valid ? v.base : 0.0, scale)));
        }
        // A single category would give an outline without area, so it is widened to a flat band
        // across 0.6 of the slot.
        if (top.size() == 1) {
            const float c = g.centre(0);
            const float mt = g.map(p.points[0].valid ? p.points[0].top : 0.0, scale);
            const float mb = g.map(p.points[0].valid ? p.points[0].base : 0.0, scale);
            top = {g.at(c - 0.3f * g.slot, mt), g.at(c + 0.3f * g.slot, mt)};
            base = {g.at(c - 0.3f * g.slot, mb), g.at(c + 0.3f * g.slot, mb)};
        }
        std::vector<ChartPoint> outline = decimate_polyline(top, 4'000);
        const std::vector<ChartPoint> lower = decimate_polyline(base, 4'000);
        // The base goes in backwards because PolygonPrim pairs point j with point n - 1 - j when
        // it is filled.
        outline.insert(outline.end(), lower.rbegin(), lower.rend());
        if (outline.size() > 2)
            canvas.list.emplace_back(PolygonPrim{std::move(outline), s.color, {}});
        if (!labels) continue;
        const SeriesNumberFormat fmt = series_number_format(s.number_format);
        for (std::size_t l = 0; l < p.points.size(); ++l) {
            const auto raw = raw_value(s, l);
            // Both tests are needed: a stacked area marks a missing value as a valid point, yet it
            // has no raw number to show.
            if (!p.points[l].valid || !raw) continue;
            const ChartPoint pt = g.at(g.centre(l), g.map(p.points[l].top, scale));
            std::string text = chart_number_text(fmt, *raw);
            if (text.empty()) continue;
            pending.push_back(TextPrim{std::move(text), pt.first, pt.second - 5.0f, kLabelSize,
                                       kLabelGrey, 0, false, TextAnchor::Middle,
                                       TextBaseline::Bottom});
        }
    }
    for (TextPrim& t : pending) canvas.list.emplace_back(std::move(t));
}

void draw_bars(const ChartCanvas& canvas, const std::vector<SeriesPlan>& plans,
               const ResolvedChart& resolved, const std::array<ValueAxis, 2>& axes,
               const Geometry& g, std::size_t positions, bool labels) {
    // Each slot keeps one and a half bar widths free. With a slot of 70 and 2 positions, a bar is
    // 70 / 3.5 = 20 wide, half is 20, and position 0 spans c - 20 to c.
    const float bw = g.slot / (static_cast<float>(positions) + 1.5f);
    const float half = static_cast<float>(positions) * bw * 0.5f;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (!is_bar(p.style)) continue;
        const ResolvedSeries& s = resolved.series[i];
        const AxisScale& scale = axes[p.axis].scale;
        const SeriesNumberFormat fmt = series_number_format(s.number_format);
        const float pos = static_cast<float>(p.bar_position);
        for (std::size_t l = 0; l < p.points.size(); ++l) {
            const ValuePoint& v = p.points[l];
            if (!v.valid) continue;
            const float c = g.centre(l);
            const float mb = g.map(v.base, scale), mt = g.map(v.top, scale);
            RectPrim bar;
            // In a horizontal chart position 0 is the lowest bar of its slot, so series run upward
            // as the categories do. The minimum and fabs keep the size positive when the top lies
            // below the base.
            if (g.horizontal) {
                bar = RectPrim{std::min(mb, mt),
                               c + half - (pos + 1.0f) * bw,
                               std::fabs(mt - mb),
                               bw,
                               0,
                               s.color,
                               {}};
            } else {
                bar = RectPrim{
                    c - half + pos * bw, std::min(mb, mt), bw, std::fabs(mt - mb), 0, s.color, {}};
            }
            canvas.list.emplace_back(bar);
            const auto raw = raw_value(s, l);
            if (!labels || !raw) continue;
            std::string text = chart_number_text(fmt, *raw);
            const float cx = bar.x + bar.width / 2.0f, cy = bar.y + bar.height / 2.0f;
            // A stacked bar may have neighbours at both ends, so its label sits in the middle in a
            // colour chosen for the fill. Clustered bars carry theirs beyond the end, on the side
            // given by the sign.
            if (p.style != PlotStyle::Clustered) {
                add_label(canvas, std::move(text), cx, cy, TextAnchor::Middle, TextBaseline::Middle,
                          label_color_on(s.color));
            } else if (!g.horizontal) {
                if (*raw >= 0)
                    add_label(canvas, std::move(text), cx, bar.y - 2.0f, TextAnchor::Middle,
                              TextBaseline::Bottom);
                else
                    add_label(canvas, std::move(text), cx, bar.y + bar.height + 2.0f,
                              TextAnchor::Middle, TextBaseline::Top);
            } else {
                if (*raw >= 0)
                    add_label(canvas, std::move(text), bar.x + bar.width + 3.0f, cy,
                              TextAnchor::Start, TextBaseline::Middle);
                else
                    add_label(canvas, std::move(text), bar.x - 3.0f, cy, TextAnchor::End,
                              TextBaseline::Middle);
            }
        }
    }
}

void draw_lines(const ChartCanvas& canvas, const std::vector<SeriesPlan>& plans,
                const ResolvedChart& resolved, const std::array<ValueAxis, 2>& axes,
                const Geometry& g, bool labels) {
    const LineOptions clip{false, g.rect.x, g.rect.y, g.rect.width, g.rect.height};
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const SeriesPlan& p = plans[i];
        if (!is_line(p.style)) continue;
        const ResolvedSeries& s = resolved.series[i];
        const AxisScale& scale = axes[p.axis].scale;
        std::vector<GappedPoint> pts;
        pts.reserve(p.points.size());
        for (std::size_t l = 0; l < p.points.size(); ++l) {
            const ValuePoint& v = p.points[l];
            // A missing value keeps its place as an invalid entry, so that pts[l] still matches
            // value l when the labels are drawn; its coordinates are placeholders.
            const ChartPoint pt =
                v.valid ? g.at(g.centre(l), g.map(v.top, scale)) : ChartPoint{0, 0};
            pts.push_back({v.valid, pt.first, pt.second});
        }
        LineOptions opt = clip;
        opt.smooth = s.smooth;
        draw_series_line(canvas, pts, s.color, 2.25f, opt);
        if (p.kind == ChartKind::LineMarkers && g.slot >= 3.0f)
            draw_markers(canvas, pts, 3.5f, s.color);
        if (!labels) continue;
        const SeriesNumberFormat fmt = series_number_format(s.number_format);
        for (std::size_t l = 0; l < pts.size(); ++l) {
            const auto raw = raw_value(s, l);
            if (!pts[l].valid || !raw) continue;
            add_label(canvas, chart_number_text(fmt, *raw), pts[l].x, pts[l].y - 5.0f,
                      TextAnchor::Middle, TextBaseline::Bottom);
        }
    }
}

}  // namespace

// Kinds without a case fall back to clustered bars, so every series of a combo chart gets a style.
PlotStyle plot_style(ChartKind kind) {
    switch (kind) {
        case ChartKind::ColumnStacked:
        case ChartKind::BarStacked:
            return PlotStyle::Stacked;
        case ChartKind::ColumnStacked100:
        case ChartKind::BarStacked100:
            return PlotStyle::Stacked100;
        case ChartKind::Line:
        case ChartKind::LineMarkers:
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Radar:
        case ChartKind::Stock:
            return PlotStyle::Line;
        case ChartKind::LineStacked:
            return PlotStyle::LineStacked;
        case ChartKind::Area:
            return PlotStyle::Area;
        case ChartKind::AreaStacked:
            return PlotStyle::AreaStacked;
        case ChartKind::AreaStacked100:
            return PlotStyle::AreaStacked100;
        default:
            return PlotStyle::Clustered;
    }
}

void plot_category_chart(const ChartCanvas& canvas, const model::Chart& chart,
                         const ResolvedChart& resolved, const PlotRect& plot_rect,
                         bool horizontal) {
    // The longest list sets the count, up to kMaxCategories; a shorter series simply has no value
    // in the later categories.
    std::size_t n = resolved.categories.size();
    for (const ResolvedSeries& s : resolved.series) n = std::max(n, s.values.size());
    n = std::min(n, kMaxCategories);
    if (n == 0) return;

    // When every series asks for the secondary axis, all stay on axis 0, since the frame is built
    // around that one and it would have no data.
    const bool all_secondary =
        std::ranges::all_of(resolved.series, [](const ResolvedSeries& s) { return s.secondary; });
    std::vector<SeriesPlan> plans;
    plans.reserve(resolved.series.size());
    for (const ResolvedSeries& s : resolved.series) {
        SeriesPlan p;
        p.kind = chart.kind;
        if (chart.kind == ChartKind::Combo)
            p.kind = s.kind == ChartKind::Combo ? ChartKind::Line : s.kind;
        p.style = plot_style(p.kind);
        p.axis = s.secondary && !horizontal && !all_secondary ? 1 : 0;
        plans.push_back(std::move(p));
    }

    // Percentage totals and stack sums per (axis, style) group and category.
    std::array<std::vector<double>, 16> totals;
    // Totals add absolute values and must be complete before any share is taken: 30 and -10 total
    // 40 and become 0.75 and -0.25.
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!is_percent(plans[i].style)) continue;
        std::vector<double>& t = totals[group_of(plans[i].axis, plans[i].style)];
        t.resize(n, 0.0);
        for (std::size_t l = 0; l < n; ++l)
            if (const auto v = raw_value(resolved.series[i], l)) t[l] += std::fabs(*v);
    }
    std::array<std::vector<double>, 16> positive, negative;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        SeriesPlan& p = plans[i];
        const ResolvedSeries& s = resolved.series[i];
        const std::size_t grp = group_of(p.axis, p.style);
        std::vector<double>* total = is_percent(p.style) ? &totals[grp] : nullptr;
        p.points.resize(n);
        if (p.style == PlotStyle::Clustered || p.style == PlotStyle::Line ||
            p.style == PlotStyle::Area) {
            for (std::size_t l = 0; l < n; ++l)
                if (const auto v = raw_value(s, l)) p.points[l] = {true, 0.0, *v};
            continue;
        }
        // Only the first series of a group allocates here. For later ones the size is already n,
        // so resize leaves the running sums as they are.
        positive[grp].resize(n, 0.0);
        negative[grp].resize(n, 0.0);
        for (std::size_t l = 0; l < n; ++l) {
            const auto raw = raw_value(s, l);
            // Stacked bars grow away from zero on two separate sums: 5, -2 and 3 become 0 to 5, 0
            // to -2 and 5 to 8. A missing value draws no bar and leaves the sums alone.
            if (p.style == PlotStyle::Stacked || p.style == PlotStyle::Stacked100) {
                if (!raw) continue;
                double v = *raw;
                bool on_positive = v >= 0;
                if (total) {
                    // A category whose values are all zero would divide by zero; its bars get no
                    // height and rest on the positive stack.
                    if ((*total)[l] > 0) {
                        v /= (*total)[l];
                    } else {
                        v = 0;
                        on_positive = true;
                    }
                }
                double& sum = on_positive ? positive[grp][l] : negative[grp][l];
                p.points[l] = {true, sum, sum + v};
                sum += v;
            } else {
                // Stacked lines and areas keep one signed sum, so 5 then -2 gives tops 5 and 3. A
                // missing value counts as 0, which lets the edge run on at the height of the
                // series below.
                double v = raw.value_or(0.0);
                if (total) v = (*total)[l] > 0 ? v / (*total)[l] : 0.0;
                double& sum = positive[grp][l];
                const double top = clamp_top(sum + v);
                p.points[l] = {true, sum, top};
                sum = top;
            }
        }
    }

    std::array<ValueAxis, 2> axes{value_axis_for(plans, resolved, 0), ValueAxis{}};
    // axes[1] keeps its default value without a secondary series, which is harmless because only
    // plans with axis 1 read it.
    const bool has_secondary =
        std::ranges::any_of(plans, [](const SeriesPlan& p) { return p.axis == 1; });
    if (has_secondary) axes[1] = value_axis_for(plans, resolved, 1);

    // Category slots, with room for the trendlines' forecasts.
    double forecast = 0;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!draws_trendlines(plans[i].kind)) continue;
        for (const ResolvedTrendline& t : resolved.series[i].trendlines)
            if (t.line.kind.kind() != TrendKind::MovingAverage)
                forecast = std::max(forecast, trend_forecast_distance(t.line.forward));
    }
    // A long forecast may add at most 4n slots, or 32 if that is more, within kMaxCategories. With
    // 12 categories a forecast of 2.5 gives 15 slots, and one of 1000 is held to 48 extra, so 60.
    const double room = std::min(static_cast<double>(kMaxCategories - n),
                                 std::max(4.0 * static_cast<double>(n), 32.0));
    const std::size_t slots =
        std::min(kMaxCategories, n + static_cast<std::size_t>(std::ceil(std::min(forecast, room))));
    // Slots added for a forecast keep an empty text; the category levels below are cut or padded
    // to the same count.
    std::vector<std::string> slot_texts(slots);
    for (std::size_t j = 0; j < n; ++j) slot_texts[j] = category_text(resolved, j);
    std::vector<std::vector<std::string>> levels;
    levels.reserve(resolved.category_levels.size());
    for (const auto& level : resolved.category_levels) {
        std::vector<std::string> cut(slots);
        for (std::size_t j = 0; j < slots && j < level.size(); ++j) cut[j] = level[j];
        levels.push_back(std::move(cut));
    }

    const PlotRect rect =
        draw_axis_frame(canvas, plot_rect, CategoryTexts{slot_texts, levels}, axes[0],
                        has_secondary ? &axes[1] : nullptr, horizontal, chart.gridlines);
    if (!rect.drawable()) return;
    const Geometry g{rect, horizontal,
                     (horizontal ? rect.height : rect.width) / static_cast<float>(slots)};

    // Bar positions: one per clustered series, one per stack.
    std::vector<std::tuple<int, PlotStyle, std::size_t>> keys;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        SeriesPlan& p = plans[i];
        if (!is_bar(p.style)) continue;
        // The series index keeps clustered keys distinct, while series of one stack share 0 and so
        // one position. A clustered series followed by two stacked ones gets positions 0, 1 and 1.
        const auto key =
            std::tuple{p.axis, p.style, p.style == PlotStyle::Clustered ? i : std::size_t{0}};
        const auto found = std::ranges::find(keys, key);
        // For a new key, found is the end, so the difference is the position it is about to take.
        // This must be read before push_back, which can invalidate the iterator.
        p.bar_position = static_cast<std::size_t>(found - keys.begin());
        if (found == keys.end()) keys.push_back(key);
    }

    const bool labels = chart.data_labels && n <= kMaxLabelledPoints;
    // Filled areas go first so that they cannot hide the bars, and lines go last so that they stay
    // visible over both.
    draw_areas(canvas, plans, resolved, axes, g, labels);
    draw_bars(canvas, plans, resolved, axes, g, std::max<std::size_t>(keys.size(), 1), labels);
    draw_lines(canvas, plans, resolved, axes, g, labels);

    std::vector<std::string> trend_labels;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const ResolvedSeries& s = resolved.series[i];
        if (s.trendlines.empty() || !draws_trendlines(plans[i].kind)) continue;
        std::vector<std::pair<double, double>> data;
        // Trendlines fit the raw values against category numbers from 1; missing categories are
        // left out but keep their number.
        for (std::size_t l = 0; l < n; ++l)
            if (const auto v = raw_value(s, l)) data.emplace_back(static_cast<double>(l + 1), *v);
        const AxisScale& scale = axes[plans[i].axis].scale;
        const double count = static_cast<double>(slots);
        draw_trendlines(
            canvas, s, data, 0.5, count + 0.5,
            [&](double x, double y) {
                // Maps category number and value to fractions of the plot. With 10 slots, x = 1
                // gives 0.05, the centre of the first slot, which is why the drawn range runs from
                // 0.5 to count + 0.5.
                return std::pair{(x - 0.5) / count, (y - scale.lo) / (scale.hi - scale.lo)};
            },
            [&](double ux, double uy) {
                const float fx = static_cast<float>(ux), fy = static_cast<float>(uy);
                if (horizontal)
                    return ChartPoint{rect.x + fy * rect.width,
                                      rect.y + rect.height - fx * rect.height};
                return ChartPoint{rect.x + fx * rect.width,
                                  rect.y + rect.height - fy * rect.height};
            },
            trend_labels);
    }
    // The labels of all series are gathered first and drawn in one call, above every mark.
    draw_trendline_labels(canvas, rect, trend_labels);
}

}  // namespace calvix::chart
