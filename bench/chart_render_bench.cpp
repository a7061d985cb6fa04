// bench/chart_render_bench.cpp — the chart renderer's frame work: a long line
// chart resolved and drawn (decimated), every kind of chart drawn from
// resolved data, and sparklines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/render/render_chart.h"
#include "chart/render/render_sparkline.h"
#include "chart/resolved_chart.h"
#include "chart/series_color.h"
#include "model/workbook.h"

namespace {

using calvix::Value;
using namespace calvix::chart;
namespace model = calvix::model;

// Every character 5.4 units wide at size 9.
class FixedMeasure final : public TextMeasure {
  public:
    // The width depends only on the byte count and the size, so layout work does not vary with any
    // font; the third argument is ignored. "C10" at size 9 measures 3 * 0.6 * 9 = 16.2.
    float measure(std::string_view text, float size, bool) const override {
        return static_cast<float>(text.size()) * 0.6f * size;
    }
};

// Resolve and draw a Line chart whose one series reads 100,000 cells;
// items = points read.
void BM_ChartLineDecimate(benchmark::State& state) {
    model::Workbook wb = model::Workbook::without_sheets();
    (void)wb.add_sheet("Data");
    // A wave that repeats about every 628 rows, with a sawtooth of 0 to 16 on top, so neighbouring
    // points differ and values stay between -100 and 116.
    for (std::uint32_t r = 0; r < 100'000; ++r)
        (void)wb.sheet_mut(0).set_value(r, 0, Value::number(std::sin(r * 0.01) * 100 + r % 17));
    model::Chart chart;
    chart.kind = model::ChartKind::Line;
    model::Series s;
    // The sheet name and the last row must match the sheet filled above; the row count appears
    // again in the items total.
    s.values = "Data!$A$1:$A$100000";
    chart.series.push_back(s);
    const FixedMeasure measure;
    for (auto _ : state) {
        // Resolving sits inside the loop, so the reported time covers reading the cells as well as
        // drawing; building the workbook is left out.
        const ResolvedChart resolved = resolve_chart_data(wb, 0, chart);
        auto list = render_chart(chart, resolved, 800, 400, measure);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_ChartLineDecimate)->Unit(benchmark::kMillisecond);

// render_chart of all 26 kinds, 3 series of 50 points resolved once, at
// 480 × 288; items = charts.
void BM_ChartRender(benchmark::State& state) {
    ResolvedChart resolved;
    for (int s = 0; s < 3; ++s) {
        ResolvedSeries rs;
        rs.name = "Series" + std::to_string(s + 1);
        rs.color = default_series_color(static_cast<std::size_t>(s));
        rs.number_format = "General";
        // Both optional lists must be engaged here, because the loop below pushes through them
        // with ->.
        rs.x_values.emplace();
        rs.bubble_sizes.emplace();
        for (int k = 0; k < 50; ++k) {
            // Series s swings within 5 of 10 + 3s, so series 2 runs from about 11 to 21 and the
            // three curves overlap.
            rs.values.push_back({true, 10 + 5 * std::sin(k * 0.3 + s) + s * 3});
            rs.x_values->push_back({true, static_cast<double>(k)});
            rs.bubble_sizes->push_back({true, 1.0 + k % 7});
        }
        rs.kind = s == 0 ? model::ChartKind::ColumnClustered : model::ChartKind::Line;
        resolved.series.push_back(std::move(rs));
    }
    for (int k = 0; k < 50; ++k) resolved.categories.push_back("C" + std::to_string(k + 1));
    for (std::size_t j = 0; j < 36; ++j) resolved.point_colors.push_back(default_series_color(j));
    std::vector<model::Chart> charts(26);
    // The cast relies on the chart kinds being numbered 0 to 25 without gaps. The 26 here, in the
    // vector's size and in the items total must change together when a kind is added.
    for (int k = 0; k < 26; ++k) {
        charts[k].kind = static_cast<model::ChartKind>(k);
        charts[k].legend = model::LegendPos::Bottom;
        charts[k].title = "Quarterly figures";
        charts[k].gridlines = true;
    }
    const FixedMeasure measure;
    for (auto _ : state) {
        // One iteration draws the whole set, so the time reported is for 26 charts while the item
        // rate is per chart.
        for (const model::Chart& chart : charts) {
            auto list = render_chart(chart, resolved, 480, 288, measure);
            benchmark::DoNotOptimize(list.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(BM_ChartRender);

// render_sparkline of 24-point line, column and win/loss sparklines; items =
// sparklines.
void BM_Sparklines(benchmark::State& state) {
    std::vector<PointValue> points;
    // Point 7 alone carries a false flag, though its number is filled in like the others, so the
    // line is not 24 plain points.
    for (int k = 0; k < 24; ++k) points.push_back({k != 7, std::sin(k * 0.7) * 10});
    const Rgba color = Rgba::from_rgb(0x156082);
    for (auto _ : state) {
        for (const auto kind : {model::SparklineKind::Line, model::SparklineKind::Column,
                                model::SparklineKind::WinLoss}) {
            auto list = render_sparkline(kind, points, color, true, 64, 18);
            benchmark::DoNotOptimize(list.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_Sparklines);

}  // namespace

BENCHMARK_MAIN();
