// chart/render/render_chart.cpp — render_chart and its title, axis titles and
// dispatch to the plot builders.
#include "chart/render/render_chart.h"

#include <algorithm>
#include <cmath>

#include "chart/finish_primitives.h"
#include "chart/fit_text.h"
#include "chart/render/axes_plots.h"
#include "chart/render/legend.h"
#include "chart/render/round_plots.h"
#include "chart/render/stat_plots.h"
#include "core/unicode.h"

namespace calvix::chart {

namespace {

using model::ChartKind;

// The resolved data cut to the drawing caps; a copy only when some cap bites.
const ResolvedChart& capped(const ResolvedChart& r, std::optional<ResolvedChart>& store) {
    if (r.categories.size() <= kMaxDrawnCategories &&
        r.category_levels.size() <= kMaxCategoryLevels && r.series.size() <= kMaxResolvedSeries &&
        r.point_colors.size() <= kMaxDrawnCategories)
        return r;
    ResolvedChart& c = store.emplace();
    c.categories.assign(r.categories.begin(),
                        r.categories.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                   r.categories.size(), kMaxDrawnCategories)));
    c.category_levels.assign(
        r.category_levels.begin(),
        r.category_levels.begin() +
            static_cast<std::ptrdiff_t>(std::min(r.category_levels.size(), kMaxCategoryLevels)));
    c.series.assign(r.series.begin(), r.series.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                             r.series.size(), kMaxResolvedSeries)));
    c.point_colors.assign(
        r.point_colors.begin(),
        r.point_colors.begin() +
            static_cast<std::ptrdiff_t>(std::min(r.point_colors.size(), kMaxDrawnCategories)));
    return c;
}

void plot(const ChartCanvas& canvas, const model::Chart& chart, const ResolvedChart& data,
          PlotRect rect) {
    switch (chart.kind) {
        case ChartKind::Pie:
            return plot_pie(canvas, chart, data, rect, 0.0f, false);
        case ChartKind::Doughnut:
            return plot_pie(canvas, chart, data, rect, 0.5f, false);
        case ChartKind::Sunburst:
            return plot_pie(canvas, chart, data, rect, 0.2f, true);
        case ChartKind::Radar:
            return plot_radar(canvas, chart, data, rect);
        case ChartKind::Funnel:
            return plot_funnel(canvas, chart, data, rect);
        case ChartKind::Treemap:
            return plot_treemap(canvas, chart, data, rect);
        default:
            break;
    }
    draw_axis_titles(canvas, chart, rect);
    if (!rect.drawable()) return;
    switch (chart.kind) {
        case ChartKind::BarClustered:
        case ChartKind::BarStacked:
        case ChartKind::BarStacked100:
            return plot_category_chart(canvas, chart, data, rect, true);
        case ChartKind::Scatter:
        case ChartKind::ScatterLines:
        case ChartKind::Bubble:
            return plot_xy_chart(canvas, chart, data, rect);
        case ChartKind::Histogram:
            return plot_histogram(canvas, chart, data, rect);
        case ChartKind::Waterfall:
            return plot_waterfall(canvas, chart, data, rect);
        case ChartKind::BoxWhisker:
            return plot_box_whisker(canvas, chart, data, rect);
        case ChartKind::Stock:
            return plot_stock(canvas, chart, data, rect);
        default:
            return plot_category_chart(canvas, chart, data, rect, false);
    }
}

std::optional<std::string> nonblank(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view t = trim_white_space(*text);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

}  // namespace

std::optional<std::string> chart_title(const model::Chart& chart, const ResolvedChart& resolved) {
    if (chart.title) return nonblank(chart.title);
    if (resolved.series.size() == 1 && !resolved.series[0].name.empty())
        return resolved.series[0].name;
    return std::nullopt;
}

void draw_axis_titles(const ChartCanvas& canvas, const model::Chart& chart, PlotRect& p) {
    if (const auto x_title = nonblank(chart.x_title)) {
        std::string text = fit_text(canvas, *x_title, 10.0f, p.width);
        if (!text.empty())
            canvas.list.emplace_back(TextPrim{std::move(text), p.x + p.width / 2, p.y + p.height,
                                              10.0f, kLabelGrey, 0, false, TextAnchor::Middle,
                                              TextBaseline::Bottom});
        p.height -= 16;
    }
    if (const auto y_title = nonblank(chart.y_title)) {
        std::string text = fit_text(canvas, *y_title, 10.0f, p.height);
        if (!text.empty())
            canvas.list.emplace_back(TextPrim{std::move(text), p.x, p.y + p.height / 2, 10.0f,
                                              kLabelGrey, -1.5707964f, false, TextAnchor::Middle,
                                              TextBaseline::Top});
        p.x += 16;
        p.width -= 16;
    }
}

std::vector<ChartPrimitive> render_chart(const model::Chart& chart, const ResolvedChart& resolved,
                                         float width, float height, const TextMeasure& measure) {
    auto usable = [](float side) {
        return std::isfinite(side) && side >= 1 && side <= kMaxChartSide;
    };
    if (!usable(width) || !usable(height)) return {};
    std::optional<ResolvedChart> store;
    const ResolvedChart& data = capped(resolved, store);
    std::vector<ChartPrimitive> list;
    const ChartCanvas canvas{list, measure};

    list.emplace_back(RectPrim{0, 0, width, height, 0, Rgba::from_rgb(0xFFFFFF),
                               ChartStroke{Rgba::from_rgb(0xD9D9D9), 1.0f}});
    const float m = std::clamp(0.04f * std::min(width, height), 2.0f, 10.0f);
    PlotRect rect{m, m, width - 2 * m, height - 2 * m};
    if (const auto title = chart_title(chart, data)) {
        const float s = std::clamp(0.12f * height, 4.0f, 14.0f);
        std::string text = fit_text(canvas, *title, s, width - 2 * m);
        if (!text.empty())
            list.emplace_back(TextPrim{std::move(text), width / 2, m, s, kLabelGrey, 0, false,
                                       TextAnchor::Middle, TextBaseline::Top});
        rect.y = m + 1.3f * s + 4;
        rect.height -= 1.3f * s + 4;
    }
    const std::vector<LegendEntry> entries = legend_entries(chart, data);
    if (!entries.empty() && rect.drawable()) layout_legend(canvas, chart.legend, entries, rect);
    if (rect.drawable() && !data.series.empty()) plot(canvas, chart, data, rect);
    return finish_primitives(std::move(list), width, height);
}

}  // namespace calvix::chart
