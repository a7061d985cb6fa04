// chart/render/pie_radar.cpp — plot_pie and plot_radar.
#include <algorithm>
#include <cmath>

#include "chart/fit_text.h"
#include "chart/render/plot_common.h"
#include "chart/render/round_plots.h"
#include "chart/series_color.h"

namespace calvix::chart {

namespace {

ChartPoint polar(float xc, float yc, float r, float a) {
    return {xc + r * std::sin(a), yc - r * std::cos(a)};
}

}  // namespace

Rgba point_color(const ResolvedChart& resolved, std::size_t i) {
    if (i == 0 && !resolved.series.empty()) return resolved.series[0].color;
    if (resolved.point_colors.empty()) return default_series_color(i);
    return resolved.point_colors[i % resolved.point_colors.size()];
}

void plot_pie(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& resolved,
              const PlotRect& r, float hole, bool by_category) {
    if (resolved.series.empty()) return;
    const ResolvedSeries& s = resolved.series[0];
    const std::size_t n = std::min(s.values.size(), kMaxPiePoints);
    std::vector<double> v(n, 0.0);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (s.values[i].valid) v[i] = std::fabs(s.values[i].value);
        sum += v[i];
    }
    if (!std::isfinite(sum) || !(sum > 0)) return;
    const float radius = std::min(r.width, r.height) * 0.5f * 0.92f;
    if (!(radius >= 2)) return;
    const float xc = r.x + r.width / 2, yc = r.y + r.height / 2;
    const float r0 = hole * radius;
    const float rl = r0 > 0 ? (radius + r0) / 2 : 0.65f * radius;
    const float ring = radius - r0;
    const bool labels = n <= 200 && (by_category || chart.data_labels);
    const SeriesNumberFormat fmt = first_series_format(resolved);

    std::vector<TextPrim> pending;
    float start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float sweep = static_cast<float>(v[i] / sum) * kTwoPi;
        const float end = start + sweep;
        if (sweep > 0.0001f) {
            const Rgba fill = point_color(resolved, i);
            canvas.list.emplace_back(WedgePrim{xc, yc, radius, r0, start, std::min(end, kTwoPi),
                                               fill, ChartStroke{Rgba::from_rgb(0xFFFFFF), 1.5f}});
            if (labels) {
                std::string text =
                    by_category
                        ? category_text(resolved, i)
                        : chart_number_text(fmt, s.values[i].valid ? s.values[i].value : 0.0);
                const float w = canvas.text_width(text, kLabelSize);
                const float arc = sweep * rl;
                if (!text.empty() && arc >= 9 && std::max(arc, ring) >= w) {
                    const ChartPoint at = polar(xc, yc, rl, start + sweep / 2);
                    pending.push_back(TextPrim{std::move(text), at.first, at.second, kLabelSize,
                                               label_color_on(fill), 0, false, TextAnchor::Middle,
                                               TextBaseline::Middle});
                }
            }
        }
        start = end;
    }
    for (TextPrim& t : pending) canvas.list.emplace_back(std::move(t));
}

void plot_radar(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& resolved,
                const PlotRect& r) {
    std::size_t n = resolved.categories.size();
    for (const ResolvedSeries& s : resolved.series) n = std::max(n, s.values.size());
    n = std::min(n, kMaxRadarSpokes);
    if (n == 0) return;
    std::vector<std::string> spokes;
    spokes.reserve(n);
    float widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        spokes.push_back(category_text(resolved, i));
        widest = std::max(widest, canvas.text_width(spokes.back(), kLabelSize));
    }
    const float f = std::min(widest, 0.2f * r.width);
    const float g = r.width - 2 * (8 + f);
    const float e = r.height - 37.2f;
    const float radius = std::max(std::min(g, e) / 2, 0.0f);
    if (!(radius >= 5)) return;
    const float xc = r.x + r.width / 2, yc = r.y + r.height / 2;

    std::optional<ValueRange> range;
    for (const ResolvedSeries& s : resolved.series)
        for (const PointValue& p : s.values)
            if (p.valid) range = pair_range_step(range, std::pair{p.value, p.value}, false);
    const ValueRange vr = range.value_or(ValueRange{0, 0});
    const AxisScale scale = axis_scale(vr.first, vr.second, true);
    const SeriesNumberFormat fmt = first_series_format(resolved);
    const std::vector<double> rings = axis_ticks(scale);
    const float spacing = rings.size() > 1 ? radius / static_cast<float>(rings.size() - 1) : radius;
    const std::size_t every = static_cast<std::size_t>(
        std::max(1.0, std::ceil(11.7 / std::max(static_cast<double>(spacing), 0.001))));
    auto angle = [n](std::size_t s) {
        return kTwoPi * static_cast<float>(s) / static_cast<float>(n);
    };

    for (std::size_t j = 0; j < rings.size(); ++j) {
        const float k = static_cast<float>(value_fraction(rings[j], scale.lo, scale.hi)) * radius;
        if (k > 0.5f && chart.gridlines) {
            std::vector<ChartPoint> pts;
            if (n > 2) {
                for (std::size_t s = 0; s < n; ++s) pts.push_back(polar(xc, yc, k, angle(s)));
                pts.push_back(pts.front());
            } else {
                for (int s = 0; s <= 48; ++s)
                    pts.push_back(polar(xc, yc, k, kTwoPi * static_cast<float>(s) / 48.0f));
            }
            canvas.list.emplace_back(
                PolylinePrim{std::move(pts), kGridlineGrey, kFrameLineWidth, false});
        }
        if (j % every == 0) {
            std::string text = chart_number_text(fmt, rings[j], scale.step);
            if (!text.empty())
                canvas.list.emplace_back(TextPrim{std::move(text), xc - 3, yc - k, 8.1f, kLabelGrey,
                                                  0, false, TextAnchor::End, TextBaseline::Middle});
        }
    }

    const std::size_t jump = std::max<std::size_t>(1, (n + 71) / 72);
    for (std::size_t s = 0; s < n; s += jump) {
        const float a = static_cast<float>(s) / static_cast<float>(n) * kTwoPi;
        const ChartPoint tip = polar(xc, yc, radius, a);
        add_frame_line(canvas, xc, yc, tip.first, tip.second, kGridlineGrey);
        const float sa = std::sin(a), ca = std::cos(a);
        const TextAnchor h = sa > 0.1f    ? TextAnchor::Start
                             : sa < -0.1f ? TextAnchor::End
                                          : TextAnchor::Middle;
        const TextBaseline b = ca > 0.1f    ? TextBaseline::Bottom
                               : ca < -0.1f ? TextBaseline::Top
                                            : TextBaseline::Middle;
        const ChartPoint at = polar(xc, yc, radius + 6, a);
        add_label(canvas, fit_text(canvas, spokes[s], kLabelSize, std::max(f, 20.0f)), at.first,
                  at.second, h, b);
    }

    for (const ResolvedSeries& s : resolved.series) {
        std::vector<ChartPoint> pts;
        pts.reserve(n + 1);
        for (std::size_t k = 0; k < n; ++k) {
            const double v =
                k < s.values.size() && s.values[k].valid ? s.values[k].value : scale.lo;
            const float rad = static_cast<float>(value_fraction(v, scale.lo, scale.hi)) * radius;
            pts.push_back(polar(xc, yc, rad, angle(k)));
        }
        pts.push_back(pts.front());
        canvas.list.emplace_back(PolylinePrim{std::move(pts), s.color, 2.0f, false});
    }
}

}  // namespace calvix::chart
