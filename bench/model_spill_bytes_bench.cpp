// bench/model_spill_bytes_bench.cpp — the bytes of the spilled arrays a kept
// version holds apart from the current one (Sheet::spill_unshared_bytes),
// which every undo entry's estimate asks for each sheet the edit changed, on
// a sheet of many blocks (a refused legacy array's #NUM! is one) after a full
// recalculation gave every block an array of its own: no block finds its
// twin at the same range holding the same array.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/value.h"
#include "model/sheet.h"

namespace {

using calvix::CellRef;
using calvix::ErrorKind;
using calvix::RangeRef;
using calvix::Value;
using calvix::model::Sheet;
using calvix::model::SpillBlock;

// `blocks` blocks of ten rows in column C, one under the other, each #NUM!
// kept as one element and its rest, as a refusal stores it.
Sheet blocks_sheet(std::uint32_t blocks) {
    Sheet sheet("Blocks");
    auto& map = sheet.spill_blocks.write();
    auto& ranges = sheet.spill_ranges.write();
    for (std::uint32_t i = 0; i < blocks; ++i) {
        const RangeRef range{{i * 10, 2}, {i * 10 + 9, 2}};
        map.insert_or_assign(range, SpillBlock{calvix::with_rest(Value::error(ErrorKind::Num), 9, 0,
                                                                 Value::error(ErrorKind::Num))});
        ranges[range] = range.start;
    }
    return sheet;
}

// Items: blocks compared.
void BM_SpillUnsharedBytes(benchmark::State& state) {
    const auto blocks = static_cast<std::uint32_t>(state.range(0));
    const Sheet kept = blocks_sheet(blocks);
    const Sheet current = blocks_sheet(blocks);
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = kept.spill_unshared_bytes(current);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * blocks);
}
BENCHMARK(BM_SpillUnsharedBytes)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
