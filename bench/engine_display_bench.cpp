// engine_display_bench — cell display text through the shared number-format
// cache: a sheet of 1,000,000 numbers under 16 distinct formats.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/cell_text.h"
#include "engine/display/number_format_cache.h"
#include "model/workbook.h"
#include "numfmt/format_cache.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 62'500;
constexpr std::uint32_t kCols = 16;  // one format per column: 1,000,000 cells

model::Workbook make_book() {
    static constexpr std::array<const char*, kCols> codes = {
        "General",  "0",         "0.00",     "#,##0",
        "#,##0.00", "0%",        "0.00%",    "0.00E+00",
        "# ?/?",    "m/d/yyyy",  "d-mmm-yy", "h:mm AM/PM",
        "h:mm:ss",  "$#,##0.00", "[Red]0.0", "#,##0;(#,##0);\"-\""};
    model::Workbook wb;
    std::array<std::uint32_t, kCols> styles{};
    for (std::uint32_t c = 0; c < kCols; ++c)
        styles[c] = wb.styles.write().with_num_fmt_text(0, codes[c]);
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c)
            (void)sheet.set_cell(r, c,
                                 model::Cell{Value::number(r * 1.25 + c * 37.5), {}, styles[c]});
    return wb;
}

void BM_CellDisplayText(benchmark::State& state) {
    const model::Workbook wb = make_book();
    const model::Sheet& sheet = wb.sheet(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::uint32_t r = 0; r < kRows; ++r)
            for (std::uint32_t c = 0; c < kCols; ++c)
                bytes += engine::cell_display_text(wb, sheet, r, c).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
}
BENCHMARK(BM_CellDisplayText)->Unit(benchmark::kMillisecond);

// The two caches of compiled formats side by side, on the lookups a display
// pass makes (hits on a few codes), from one thread and from several at once:
// the process-wide cache behind its lock, and the lock-free cache each thread
// keeps of its own.
constexpr std::array<std::string_view, 16> kCodes = {
    "General",  "0",         "0.00",     "#,##0",
    "#,##0.00", "0%",        "0.00%",    "0.00E+00",
    "# ?/?",    "m/d/yyyy",  "d-mmm-yy", "h:mm AM/PM",
    "h:mm:ss",  "$#,##0.00", "[Red]0.0", "#,##0;(#,##0);\"-\""};

template <numfmt::NumberFormatPtr (*Lookup)(std::string_view)>
void BM_FormatCacheHit(benchmark::State& state) {
    for (const std::string_view code : kCodes) Lookup(code);  // warm
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Lookup(kCodes[i++ % kCodes.size()]).get());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_FormatCacheHit<engine::cached_number_format>)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_FormatCacheHit<numfmt::compile_number_format_cached>)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
