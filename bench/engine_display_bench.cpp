// engine_display_bench — cell display text through the number-format cache:
// sheets of about 1,000,000 numbers under 16 and under 300 distinct formats,
// and the cache's own lookups, hits on a few codes and a cycle through many.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/cell_text.h"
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

// The display text of every cell of `rows` × `cols`, row by row.
void display_texts(benchmark::State& state, const model::Workbook& wb, std::uint32_t rows,
                   std::uint32_t cols) {
    const model::Sheet& sheet = wb.sheet(0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c)
                bytes += engine::cell_display_text(wb, sheet, r, c).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows * cols);
}

void BM_CellDisplayText(benchmark::State& state) {
    display_texts(state, make_book(), kRows, kCols);
}
BENCHMARK(BM_CellDisplayText)->Unit(benchmark::kMillisecond);

// A sheet that shows more formats than a small cache holds: 300 columns, each
// with its own code, read row by row as a grid frame does, so every cell asks
// for another code than the one before it.
constexpr std::uint32_t kManyFormats = 300;
constexpr std::uint32_t kManyRows = 3'334;  // about 1,000,000 cells

std::string many_format_code(std::uint32_t i) {
    std::string code = "#,##0";
    if (i % 5) code += '.' + std::string(i % 5, '0');
    return code + " \"u" + std::to_string(i) + "\"";
}

model::Workbook make_many_format_book() {
    model::Workbook wb;
    std::vector<std::uint32_t> styles(kManyFormats);
    for (std::uint32_t c = 0; c < kManyFormats; ++c)
        styles[c] = wb.styles.write().with_num_fmt_text(0, many_format_code(c));
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < kManyRows; ++r)
        for (std::uint32_t c = 0; c < kManyFormats; ++c)
            (void)sheet.set_cell(r, c, model::Cell{Value::number(r * 0.75 + c), {}, styles[c]});
    return wb;
}

void BM_CellDisplayTextManyFormats(benchmark::State& state) {
    display_texts(state, make_many_format_book(), kManyRows, kManyFormats);
}
BENCHMARK(BM_CellDisplayTextManyFormats)->Unit(benchmark::kMillisecond);

// The cache of compiled formats on the lookups a display pass makes (hits on
// a few codes), from one thread and from several at once.
constexpr std::array<std::string_view, 16> kCodes = {
    "General",  "0",         "0.00",     "#,##0",
    "#,##0.00", "0%",        "0.00%",    "0.00E+00",
    "# ?/?",    "m/d/yyyy",  "d-mmm-yy", "h:mm AM/PM",
    "h:mm:ss",  "$#,##0.00", "[Red]0.0", "#,##0;(#,##0);\"-\""};

// Lookups of `codes` in turn, after one round that compiles them.
void lookups(benchmark::State& state, const std::vector<std::string>& codes) {
    for (const std::string& code : codes) numfmt::compile_number_format_cached(code);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            numfmt::compile_number_format_cached(codes[i++ % codes.size()]).get());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_FormatCacheHit(benchmark::State& state) {
    lookups(state, std::vector<std::string>(kCodes.begin(), kCodes.end()));
}
BENCHMARK(BM_FormatCacheHit)->Threads(1)->Threads(4)->UseRealTime();

// Lookups cycling through the 300 codes of the sheet above, from one thread
// and from several at once.
void BM_FormatCacheCycle(benchmark::State& state) {
    std::vector<std::string> codes;
    for (std::uint32_t i = 0; i < kManyFormats; ++i) codes.push_back(many_format_code(i));
    lookups(state, codes);
}
BENCHMARK(BM_FormatCacheCycle)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
