// bench/model_style_bench.cpp — interning styles into a style table the way
// a file reader or a formatting command over many cells does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "model/styles/style_table.h"

namespace {

using calvix::model::Color;
using calvix::model::HAlign;
using calvix::model::PatternType;
using calvix::model::SharedText;
using calvix::model::Style;
using calvix::model::StyleTable;

// `count` distinct styles varying in several fields, as a workbook's would.
std::vector<Style> distinct_styles(int count) {
    const SharedText formats[] = {SharedText("0.00"), SharedText("#,##0"), SharedText("0%"),
                                  SharedText("yyyy-mm-dd")};
    std::vector<Style> styles;
    styles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Style s;
        s.font.bold = i % 2 == 1;
        s.font.size = 8.0f + static_cast<float>(i % 10);
        s.font.color =
            Color::theme(static_cast<std::uint8_t>(i % 12), static_cast<std::int16_t>(i % 5 * 100));
        s.fill.pattern = i % 3 == 0 ? PatternType::None : PatternType::Solid;
        s.fill.fg = Color::rgb(static_cast<std::uint32_t>(i) * 2654435761u & 0xFFFFFF);
        s.align.h = static_cast<HAlign>(i % 4);
        s.num_fmt = formats[i % 4];
        styles.push_back(std::move(s));
    }
    return styles;
}

// 1,000,000 interns of which 1,000 are distinct; items = styles interned.
void BM_StyleIntern(benchmark::State& state) {
    constexpr int kDistinct = 1000;
    constexpr int kInterns = 1'000'000;
    const std::vector<Style> pool = distinct_styles(kDistinct);
    for (auto _ : state) {
        StyleTable table = StyleTable::default_table();
        std::uint64_t sum = 0;
        for (int i = 0; i < kInterns; ++i) {
            // Each call hands over its own style, as callers build one per cell.
            sum += table.intern(pool[static_cast<std::size_t>(i) * 7919 % kDistinct]);
        }
        benchmark::DoNotOptimize(sum);
        if (table.styles.size() != kDistinct + 1)
            state.SkipWithError("wrong number of distinct styles");
    }
    state.SetItemsProcessed(state.iterations() * kInterns);
}
BENCHMARK(BM_StyleIntern)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
