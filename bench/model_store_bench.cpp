// bench/model_store_bench.cpp — the cell store at a million cells: filling
// it (time and the bytes per cell the allocator hands out), walking it row by
// row, reading single cells by position, making a new version by a copy and
// one write, and writing a million computed values back into formula cells.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "bench/glibc_heap.h"
#include "model/cells/cell_store.h"
#include "model/cells/formula.h"

namespace {

using calvix::RangeRef;
using calvix::Value;
using calvix::model::Cell;
using calvix::model::CellStore;
using calvix::model::Formula;
using calvix::model::FormulaPtr;
using calvix::model::StoredCell;
using calvix::model::ValueWrite;

// The shapes of a million cells: 1,000 x 1,000 and 1,000,000 x 1.
struct Shape {
    std::uint32_t rows;
    std::uint32_t cols;
};
Shape shape_of(const benchmark::State& state) {
    return {static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1))};
}

// Bytes the allocator has handed out and not had back (small and mapped).
std::uint64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Short texts shared by many cells, as a file's shared strings are.
std::vector<Value> text_pool() {
    std::vector<Value> pool;
    for (int i = 0; i < 1000; ++i)
        pool.push_back(Value::text_from_string("item " + std::to_string(i)));
    return pool;
}

CellStore fill(Shape shape, const std::vector<Value>* texts) {
    CellStore store;
    std::uint64_t i = 0;
    for (std::uint32_t r = 0; r < shape.rows; ++r) {
        for (std::uint32_t c = 0; c < shape.cols; ++c, ++i) {
            Value v = texts ? (*texts)[i % texts->size()] : Value::number(static_cast<double>(i));
            store.set(r, c, Cell{std::move(v), {}, 0});
        }
    }
    return store;
}

// Filling a new store with 1M cells in row order; items = cells. Argument 2
// chooses numbers (0) or short shared texts (1). bytes_per_cell is what the
// allocator holds for the filled store (texts included) divided by the cells.
void BM_StoreFill(benchmark::State& state) {
    const Shape shape = shape_of(state);
    const bool texts = state.range(2) == 1;
    const std::uint64_t cells = std::uint64_t(shape.rows) * shape.cols;
    double bytes_per_cell = 0;
    for (auto _ : state) {
        const std::uint64_t before = heap_in_use();
        const std::vector<Value> pool = texts ? text_pool() : std::vector<Value>();
        CellStore store = fill(shape, texts ? &pool : nullptr);
        benchmark::DoNotOptimize(store.len());
        state.PauseTiming();
        bytes_per_cell = static_cast<double>(heap_in_use() - before) / static_cast<double>(cells);
        if (store.len() != cells) state.SkipWithError("wrong number of cells");
        store = CellStore();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * cells));
    if (calvix::bench::glibc_serves_malloc()) state.counters["bytes_per_cell"] = bytes_per_cell;
}
BENCHMARK(BM_StoreFill)
    ->Args({1000, 1000, 0})
    ->Args({1000000, 1, 0})
    ->Args({1000, 1000, 1})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kMillisecond);

// Walking every cell of the filled store in row-major order; items = cells.
void BM_StoreRead(benchmark::State& state) {
    const Shape shape = shape_of(state);
    const CellStore store = fill(shape, nullptr);
    const RangeRef all{{0, 0}, {shape.rows - 1, shape.cols - 1}};
    for (auto _ : state) {
        double sum = 0;
        std::uint64_t seen = 0;
        for (const StoredCell& c : store.range_iter(all)) {
            sum += c.cell.value.as_number();
            ++seen;
        }
        benchmark::DoNotOptimize(sum);
        if (seen != store.len()) state.SkipWithError("walk missed cells");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * store.len()));
}
BENCHMARK(BM_StoreRead)->Args({1000, 1000})->Args({1000000, 1})->Unit(benchmark::kMillisecond);

// Reading single cells by position from a store shaped like a calculation
// grid (100,000 rows of 12 columns, filled in row order); items = reads.
// Argument 0 reads every cell in row order, 1 a million positions spread
// at random over the grid (every read finds its cell).
void BM_PointRead(benchmark::State& state) {
    constexpr Shape kGrid{100'000, 12};
    static const CellStore store = fill(kGrid, nullptr);
    const bool random = state.range(0) == 1;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> at;
    if (random) {
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 1'000'000; ++i) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            const std::uint64_t cell = (x >> 16) % (std::uint64_t(kGrid.rows) * kGrid.cols);
            at.emplace_back(static_cast<std::uint32_t>(cell / kGrid.cols),
                            static_cast<std::uint32_t>(cell % kGrid.cols));
        }
    } else {
        for (std::uint32_t r = 0; r < kGrid.rows; ++r) {
            for (std::uint32_t c = 0; c < kGrid.cols; ++c) at.emplace_back(r, c);
        }
    }
    for (auto _ : state) {
        double sum = 0;
        std::uint64_t missed = 0;
        for (const auto& [row, col] : at) {
            if (calvix::model::CellPtr cell = store.get(row, col)) {
                sum += cell->value.as_number();
            } else {
                ++missed;
            }
        }
        benchmark::DoNotOptimize(sum);
        if (missed != 0) state.SkipWithError("a read missed its cell");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * at.size()));
}
BENCHMARK(BM_PointRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A new version of the filled store: a copy, one write into a shared band,
// and the copy let go again; items = copies. fill_ms is the time the fill
// took, fill_over_clone how many copies with a write cost as much.
void BM_CloneAndWrite(benchmark::State& state) {
    const Shape shape = shape_of(state);
    const auto start = std::chrono::steady_clock::now();
    const CellStore store = fill(shape, nullptr);
    const std::chrono::duration<double> fill_time = std::chrono::steady_clock::now() - start;
    std::uint32_t i = 0;
    const auto loop_start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        CellStore version = store;
        const std::uint32_t row = (i * 7919u) % shape.rows;
        const std::uint32_t col = (i * 31u) % shape.cols;
        version.set(row, col, Cell{Value::number(-1), {}, 0});
        benchmark::DoNotOptimize(version.len());
        ++i;
    }
    const std::chrono::duration<double> loop_time = std::chrono::steady_clock::now() - loop_start;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["fill_ms"] = fill_time.count() * 1e3;
    state.counters["fill_over_clone"] =
        fill_time.count() / (loop_time.count() / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CloneAndWrite)->Args({1000, 1000})->Args({1000000, 1})->Unit(benchmark::kMicrosecond);

// A column of a million formula cells, each with its own formula record (as
// a recalculation finds them) and no value yet.
const CellStore& formula_column() {
    static const CellStore store = [] {
        CellStore s;
        for (std::uint32_t r = 0; r < 1'000'000; ++r) {
            s.set(r + 1, 0,
                  Cell{{},
                       FormulaPtr::make(Formula::from_text("=A" + std::to_string(r + 1) + "+1")),
                       0});
        }
        return s;
    }();
    return store;
}

// Writes `values` into rows 1.. of column A the way a recalculation writes
// its results: batches of 4,096 in row order, each first checked for a change.
std::uint64_t write_column(CellStore& store, const std::vector<Value>& values) {
    constexpr std::size_t kBatch = 4096;
    std::vector<ValueWrite> writes;
    writes.reserve(kBatch);
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < values.size();) {
        writes.clear();
        for (; i < values.size() && writes.size() < kBatch; ++i) {
            writes.push_back({static_cast<std::uint32_t>(i + 1), 0, &values[i]});
        }
        const std::size_t from = store.first_change(writes);
        if (from < writes.size()) written += store.assign_values(std::span(writes).subspan(from));
    }
    return written;
}

// A million new numbers written into the formula cells of a column; items =
// values written. Argument 1: into a copy of the store, whose bands are all
// shared and copied on first write (a recalculated copy of a workbook);
// argument 0: into a store that alone holds its bands.
void BM_AssignValues(benchmark::State& state) {
    const bool shared = state.range(0) == 1;
    const CellStore& base = formula_column();
    std::vector<Value> values[2];
    for (std::uint32_t i = 0; i < base.len(); ++i) {
        values[0].push_back(Value::number(i + 2.0));
        values[1].push_back(Value::number(i + 3.0));
    }
    CellStore own = base;
    if (!shared) write_column(own, values[1]);  // every band private before timing
    std::uint64_t round = 0;
    for (auto _ : state) {
        std::uint64_t written = 0;
        if (shared) {
            CellStore copy = base;
            written = write_column(copy, values[0]);
            state.PauseTiming();
            copy = CellStore();  // letting go of the copy is not part of the write
            state.ResumeTiming();
        } else {
            written = write_column(own, values[round++ % 2]);
        }
        if (written != base.len()) state.SkipWithError("not every value was written");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * base.len()));
}
BENCHMARK(BM_AssignValues)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
