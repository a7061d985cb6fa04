// bench/model_sheet_bench.cpp — finding the row at a pixel position, as the
// grid does for every mouse move and every scroll, on a sheet whose rows all
// have their own heights.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/limits.h"
#include "model/geometry.h"
#include "model/sheet.h"

namespace {

using calvix::model::AxisOffsets;
using calvix::model::LineInfo;
using calvix::model::Sheet;

// A sheet whose first 100,000 rows have varied heights, one in ten hidden.
Sheet varied_rows() {
    Sheet sheet("Rows");
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> height(12.0f, 60.0f);
    auto& rows = sheet.rows.write();
    for (std::uint32_t r = 0; r < 100'000; ++r) {
        LineInfo info;
        info.size = height(rng);
        info.hidden = r % 10 == 7;
        rows.emplace_hint(rows.end(), r, info);
    }
    return sheet;
}

// Random positions over the rows (and a little past them); items = lookups.
void BM_RowAtOffset(benchmark::State& state) {
    const Sheet sheet = varied_rows();
    const AxisOffsets rows =
        calvix::model::axis_offsets(*sheet.rows, sheet.default_row_height, calvix::kMaxRows);
    const double end = rows.offset_of(100'000) * 1.05;
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<double> where(0.0, end);
    std::vector<double> positions(1 << 16);
    for (double& p : positions) p = where(rng);

    std::size_t i = 0;
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (int k = 0; k < 256; ++k) {
            sum += rows.index_at(positions[i]);
            i = (i + 1) & (positions.size() - 1);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 256);
}
BENCHMARK(BM_RowAtOffset);

}  // namespace

BENCHMARK_MAIN();
