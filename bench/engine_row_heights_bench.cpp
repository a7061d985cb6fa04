// engine_row_heights_bench — the automatic row heights of a sheet of long
// wrapped texts, as an opened file's are fitted: the line count of each text
// alone (texts per second, and their bytes), and whole rows measured and
// stored on one thread and on as many as the processors allow (cells per
// second). The texts are sentences of common words with a few accented
// ones, about 260 bytes each, in columns 40 characters wide at 11 points.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/row_heights/line_batch.h"
#include "engine/row_heights/row_auto_height.h"
#include "engine/row_heights/wrapped_lines.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 5'000;
constexpr std::uint32_t kCols = 11;

std::vector<std::string> sentences(std::size_t count) {
    static constexpr std::array<const char*, 40> kWords = {
        "the",    "of",      "and",      "a",           "to",    "in",      "is",         "was",
        "they",   "which",   "when",     "than",        "these", "between", "would",      "should",
        "about",  "because", "many",     "measured",    "other", "first",   "new",        "world",
        "Wales",  "October", "WWII",     "spreadsheet", "13.5%", "(1998)",  "well-known", "naïve",
        "Zürich", "café",    "workbook", "into",        "such",  "more",    "some",       "there"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<int> length(30, 60);
    std::vector<std::string> out(count);
    for (std::string& text : out) {
        const int words = length(random);
        for (int i = 0; i < words; ++i) {
            if (i > 0) text += ' ';
            text += kWords[word(random)];
        }
        text += '.';
    }
    return out;
}

constexpr float kAvail = 40 * 7.0f + 5 - 6;  // a column 40 characters wide

// Arg 0: each word's width worked out; 1: the widths of a run of measures;
// 2: the texts counted in batches of 64.
void BM_WrappedLineCount(benchmark::State& state) {
    const std::vector<std::string> texts = sentences(20'000);
    const std::size_t bytes =
        std::accumulate(texts.begin(), texts.end(), std::size_t{0},
                        [](std::size_t n, const std::string& t) { return n + t.size(); });
    engine::WordWidths widths;
    engine::WrappedLineBatch batch;
    for (auto _ : state) {
        double lines = 0;
        if (state.range(0) == 2) {
            for (std::size_t i = 0; i < texts.size(); i += 64) {
                batch.clear();
                for (std::size_t j = i; j < std::min(texts.size(), i + 64); ++j)
                    batch.add(texts[j], 11.0f, false, kAvail, widths);
                batch.count();
                for (std::size_t j = 0; j < batch.size(); ++j) lines += batch.lines(j);
            }
        } else {
            for (const std::string& text : texts)
                lines += state.range(0) == 1
                             ? engine::wrapped_line_count(text, 11.0f, false, kAvail, widths)
                             : engine::wrapped_line_count(text, 11.0f, false, kAvail);
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WrappedLineCount)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The sheet of the wrapped-texts file: every cell wrapping, no height stored.
model::Workbook wrapped_book() {
    model::Workbook book;
    model::Style wrap = book.styles->get(0);
    wrap.align.wrap = true;
    const std::uint32_t style = book.styles.write().intern(wrap);
    model::Sheet& sheet = book.sheet_mut(0);
    auto& cols = sheet.cols.write();
    for (std::uint32_t c = 0; c < kCols; ++c) cols[c].size = 40 * 7.0f + 5;
    std::vector<std::string> texts = sentences(std::size_t{kRows} * kCols);
    for (std::uint32_t r = 0; r < kRows; ++r)
        for (std::uint32_t c = 0; c < kCols; ++c)
            (void)sheet.set_cell(
                r, c,
                model::Cell{Value::text_from_str(texts[std::size_t{r} * kCols + c]), {}, style});
    return book;
}

// Arg: the threads (0: as many as the processors allow).
void BM_RowAutoHeights(benchmark::State& state) {
    const model::Workbook book = wrapped_book();
    std::vector<std::uint32_t> rows(kRows);
    std::iota(rows.begin(), rows.end(), 0u);
    for (auto _ : state) {
        state.PauseTiming();
        model::Workbook copy = book;
        state.ResumeTiming();
        engine::update_row_auto_heights(copy, 0, rows, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows * kCols);
}
BENCHMARK(BM_RowAutoHeights)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
