// engine_condformat_bench — conditional-format styling of 100,000 cells
// under a top-10 rule, a duplicate rule and a three-colour scale, and of a
// window's cells under a rule that sorts a whole column; each with a cache
// made fresh each pass (what the rules work out is timed too) and with one
// kept between passes, as the grid keeps it while the workbook stays the same;
// and the first frame after an edit of a format over whole columns whose rule
// holds an array formula of whole columns, at three zooms.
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

// Styles every cell of rows 0..rows-1, columns 0..cols-1 once; answers how
// many got a style.
std::uint64_t style_cells(engine::CfStatsCache& cache, const model::Workbook& wb,
                          std::uint32_t rows, std::uint32_t cols) {
    std::uint64_t styled = 0;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            if (const auto out = engine::cond_format_style(cache, wb, 0, r, c))
                styled += out->style.has_value();
    return styled;
}

// Each pass with a cache of its own, so what the rules work out is timed.
void time_fresh(benchmark::State& state, const model::Workbook& wb, std::uint32_t rows,
                std::uint32_t cols) {
    for (auto _ : state) {
        engine::CfStatsCache cache;
        benchmark::DoNotOptimize(style_cells(cache, wb, rows, cols));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * cols);
}

// The cache kept between passes, as a repaint of an unchanged sheet finds
// it: what the rules work out is computed once, before the timing.
void time_kept(benchmark::State& state, const model::Workbook& wb, std::uint32_t rows,
               std::uint32_t cols) {
    engine::CfStatsCache cache;
    style_cells(cache, wb, rows, cols);
    for (auto _ : state) benchmark::DoNotOptimize(style_cells(cache, wb, rows, cols));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * cols);
}

void BM_CondFormatStyle(benchmark::State& state) {
    time_fresh(state, make_book(), kRows, 1);
}
BENCHMARK(BM_CondFormatStyle)->Unit(benchmark::kMillisecond);

void BM_CondFormatStyleWarmCache(benchmark::State& state) {
    time_kept(state, make_book(), kRows, 1);
}
BENCHMARK(BM_CondFormatStyleWarmCache)->Unit(benchmark::kMillisecond);

// A format over A1:C1048576 whose rule sorts the whole of column A, on a
// sheet of a few numbers; a pass styles the 40 × 3 cells a window shows, as
// one frame of the grid does.
model::Workbook whole_column_book() {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r)
        (void)sheet.set_cell(r, 0, model::Cell{Value::number((r * 7u) % 10), {}, 0});
    model::Style bold;
    bold.font.bold = true;
    sheet.cond_formats.write().push_back({{RangeRef{{0, 0}, {1'048'575, 2}}},
                                          {CfRule::Expression{"INDEX(SORT($A:$A),1)=A1", bold}},
                                          1,
                                          false});
    return wb;
}

// Every frame working the rule's values out again.
void BM_WholeColumnRuleFrameFresh(benchmark::State& state) {
    time_fresh(state, whole_column_book(), 40, 3);
}
BENCHMARK(BM_WholeColumnRuleFrameFresh)->Unit(benchmark::kMillisecond);

// The frames after the first while the workbook stays the same, as the grid
// keeps its cache.
void BM_WholeColumnRuleFrameKept(benchmark::State& state) {
    time_kept(state, whole_column_book(), 40, 3);
}
BENCHMARK(BM_WholeColumnRuleFrameKept)->Unit(benchmark::kMicrosecond);

// A format over A1:C1048576 whose rule works an array of whole columns out,
// on a sheet of a dozen rows in A and B, as a small file holds it.
model::Workbook whole_column_rule_book(const char* rule) {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 12; ++r) {
        (void)sheet.set_cell(r, 0, model::Cell{Value::number((r * 7u) % 10), {}, 0});
        (void)sheet.set_cell(r, 1, model::Cell{Value::number(r % 4), {}, 0});
    }
    model::Style bold;
    bold.font.bold = true;
    sheet.cond_formats.write().push_back(
        {{RangeRef{{0, 0}, {1'048'575, 2}}}, {CfRule::Expression{rule, bold}}, 1, false});
    return wb;
}

// The first frame after an edit: each pass types a number into A3 (a new
// version, so the cache starts over, as the grid's does) and styles the
// cells a window shows at 100 %, 25 % and 10 % zoom (rows × columns given).
void BM_WholeColumnRuleFrame(benchmark::State& state, const char* rule) {
    model::Workbook wb = whole_column_rule_book(rule);
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const auto cols = static_cast<std::uint32_t>(state.range(1));
    double typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)wb.sheet_mut(0).set_value(2, 0, Value::number(typed = typed == 0 ? 5 : 0));
        engine::CfStatsCache cache;
        state.ResumeTiming();
        benchmark::DoNotOptimize(style_cells(cache, wb, rows, cols));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * cols);
}
void frame_sizes(benchmark::internal::Benchmark* b) {
    b->Args({40, 15})->Args({160, 60})->Args({400, 150})->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_WholeColumnRuleFrame, hstack, "ROWS(HSTACK($A:$A,$B:$B*1))=A1")
    ->Apply(frame_sizes);
BENCHMARK_CAPTURE(BM_WholeColumnRuleFrame, groupby, "ROWS(GROUPBY($A:$A,$B:$B*1,SUM))=A1")
    ->Apply(frame_sizes);
BENCHMARK_CAPTURE(BM_WholeColumnRuleFrame, xlookup, "ROWS(XLOOKUP($A:$A,$B:$B,$A:$A*1))=A1")
    ->Apply(frame_sizes);
BENCHMARK_CAPTURE(BM_WholeColumnRuleFrame, rank, "ROWS(RANK($A:$A,$A:$A))=A1")->Apply(frame_sizes);

}  // namespace

BENCHMARK_MAIN();
