// engine_condformat_bench — conditional-format styling of 100,000 cells
// under a top-10 rule, a duplicate rule and a three-colour scale, with one
// cache for the sheet (made fresh each pass, so its figures are timed too).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/cond_format/cond_format_style.h"
#include "model/rules/conditional_format.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using model::CfRule;
using K = model::CfValueKind;

constexpr std::uint32_t kRows = 100'000;

model::Workbook make_book() {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r)
        (void)sheet.set_cell(r, 0, model::Cell{Value::number((r * 7919u) % 50'000), {}, 0});
    const RangeRef all{{0, 0}, {kRows - 1, 0}};
    model::Style bold;
    bold.font.bold = true;
    model::Style red;
    red.font.color = model::Color::rgb(0xFF0000);
    auto& formats = sheet.cond_formats.write();
    formats.push_back({{all}, {CfRule::Top10{false, false, 10, bold}}, 1, false});
    formats.push_back({{all}, {CfRule::Duplicate{red}}, 2, false});
    formats.push_back({{all},
                       {CfRule::ColorScale{{{K{K::Min{}}, model::Color::rgb(0xF8696B)},
                                            {K{K::Percentile{50}}, model::Color::rgb(0xFFEB84)},
                                            {K{K::Max{}}, model::Color::rgb(0x63BE7B)}}}},
                       3,
                       false});
    return wb;
}

// Styles every cell of the column once; answers how many got a style.
std::uint64_t style_column(engine::CfStatsCache& cache, const model::Workbook& wb) {
    std::uint64_t styled = 0;
    for (std::uint32_t r = 0; r < kRows; ++r)
        if (const auto out = engine::cond_format_style(cache, wb, 0, r, 0))
            styled += out->style.has_value();
    return styled;
}

void BM_CondFormatStyle(benchmark::State& state) {
    const model::Workbook wb = make_book();
    for (auto _ : state) {
        engine::CfStatsCache cache;
        benchmark::DoNotOptimize(style_column(cache, wb));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_CondFormatStyle)->Unit(benchmark::kMillisecond);

// The same with the cache kept between passes, as a repaint of an unchanged
// sheet finds it: the figures are computed once, before the timing.
void BM_CondFormatStyleWarmCache(benchmark::State& state) {
    const model::Workbook wb = make_book();
    engine::CfStatsCache cache;
    style_column(cache, wb);
    for (auto _ : state) benchmark::DoNotOptimize(style_column(cache, wb));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_CondFormatStyleWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
