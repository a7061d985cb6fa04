// bench/engine_json_bench.cpp — the JSON workbook file at a million cells
// (100,000 rows by 10 columns: a third numbers, a third short texts, a third
// formulas with their values, a few styles): writing it, reading it back with
// every formula tree built, writing it with keys in byte order (the form used
// when a macro made by a newer version is kept), and reading whole styles
// from JSON values.
//
// Heap figures come from the replaced global operator new and delete below:
// the bytes in use and their peak since the last reset.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json_value.h"
#include "engine/json_format/cell_encoders.h"
#include "engine/json_format/style_values.h"
#include "engine/json_format/workbook_file.h"
#include "model/cells/formula.h"

namespace {

std::atomic<std::size_t> g_in_use{0};
std::atomic<std::size_t> g_peak{0};

void* counted_alloc(std::size_t size, std::size_t align) {
    void* p = align <= alignof(std::max_align_t)
                  ? std::malloc(size ? size : 1)
                  : std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    const std::size_t now = g_in_use.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void counted_free(void* p) noexcept {
    if (!p) return;
    g_in_use.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

// The peak from now on starts at the bytes now in use.
std::size_t reset_peak() {
    const std::size_t now = g_in_use.load();
    g_peak.store(now);
    return now;
}

}  // namespace

void* operator new(std::size_t size) {
    return counted_alloc(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return counted_alloc(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counted_alloc(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return counted_alloc(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}

namespace {

using calvix::Value;
using calvix::engine::JsonFileText;
using calvix::model::Cell;
using calvix::model::Formula;
using calvix::model::FormulaPtr;
using calvix::model::Workbook;

constexpr std::uint32_t kRows = 100'000;
constexpr std::uint32_t kCols = 10;
constexpr std::int64_t kCells = std::int64_t{kRows} * kCols;

Workbook make_workbook() {
    Workbook book = Workbook::without_sheets();
    for (int i = 0; i < 3; ++i) {
        calvix::model::Style style;
        style.font.bold = i == 1;
        style.font.italic = i == 2;
        style.fill.pattern =
            i == 0 ? calvix::model::PatternType::Solid : calvix::model::PatternType::None;
        (void)book.styles.write().intern(style);
    }
    const auto added = book.add_sheet("Data");
    if (!added) std::abort();
    calvix::model::Sheet& sheet = book.sheet_mut(*added);
    static const char* const kWords[] = {"abc",         "north", "quarterly", "Lisbon",
                                         "total sales", "x1",    "Ångström",  "report-12"};
    for (std::uint32_t row = 0; row < kRows; ++row) {
        const std::string r = std::to_string(row + 1);
        for (std::uint32_t col = 0; col < kCols; ++col) {
            const std::uint64_t index = std::uint64_t{row} * kCols + col;
            Cell cell;
            cell.style = static_cast<std::uint32_t>(index % 7 == 0 ? 1 + index % 3 : 0);
            switch (index % 3) {
                case 0:
                    cell.value = Value::number(index % 2 ? static_cast<double>(row) * 1.25 + col
                                                         : static_cast<double>(row + col));
                    break;
                case 1:
                    cell.value = Value::text_from_str(kWords[index % 8]);
                    break;
                default:
                    cell.formula = FormulaPtr::make(Formula::from_text(
                        index % 2 ? "A" + r + "*2+B" + r : "SUM(A" + r + ":C" + r + ")"));
                    cell.value = Value::number(static_cast<double>(row) * 3 + 1);
            }
            if (!sheet.set_cell(row, col, std::move(cell))) std::abort();
        }
    }
    return book;
}

const Workbook& workbook() {
    static const Workbook book = make_workbook();
    return book;
}

void write_bench(benchmark::State& state, const Workbook& book, double threads) {
    std::size_t bytes = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = reset_peak();
        auto file = calvix::engine::workbook_to_json(book);
        if (!file) {
            state.SkipWithError(file.error().c_str());
            return;
        }
        peak = g_peak.load() - before;
        bytes = file->size();
        benchmark::DoNotOptimize(file);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["bytes_per_cell"] = static_cast<double>(bytes) / kCells;
    state.counters["write_peak_ratio"] = static_cast<double>(peak) / static_cast<double>(bytes);
    state.counters["threads"] = threads;
}

void BM_JsonWriteCells(benchmark::State& state) {
    write_bench(state, workbook(), calvix::engine::cell_text_threads());
}
BENCHMARK(BM_JsonWriteCells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JsonWriteSorted(benchmark::State& state) {
    Workbook book = workbook();
    book.kept_macros.set({calvix::JsonValue(
        nlohmann::json{{"name", "newer"}, {"format", 2}, {"steps", nlohmann::json::array()}})});
    write_bench(state, book, calvix::engine::cell_text_threads());
}
BENCHMARK(BM_JsonWriteSorted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_JsonReadCells(benchmark::State& state) {
    const std::string text = [] {
        auto file = calvix::engine::workbook_to_json(workbook());
        return file ? file->joined() : std::string();
    }();
    double extra = 0;
    for (auto _ : state) {
        const std::size_t before = reset_peak();
        auto book = calvix::engine::workbook_from_json(text);
        if (!book) {
            state.SkipWithError(book.error().text().c_str());
            return;
        }
        // The peak beyond what stays: the input was there before, the
        // finished model is what is in use now.
        extra = static_cast<double>(g_peak.load() - std::max(g_in_use.load(), before));
        benchmark::DoNotOptimize(book);
    }
    state.SetItemsProcessed(state.iterations() * kCells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["read_extra_mb"] = extra / (1024.0 * 1024.0);
}
BENCHMARK(BM_JsonReadCells)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StyleFromJson(benchmark::State& state) {
    std::vector<nlohmann::json> styles;
    for (int i = 0; i < 64; ++i) {
        calvix::model::Style style;
        style.font.bold = i % 2 == 1;
        style.font.size = 8.0f + static_cast<float>(i % 9);
        style.font.color = calvix::model::Color::theme(static_cast<std::uint8_t>(i % 12), -250);
        style.fill.pattern = calvix::model::PatternType::Solid;
        style.fill.fg = calvix::model::Color::rgb(0x102030u * static_cast<std::uint32_t>(i));
        style.align.indent = static_cast<std::uint8_t>(i % 4);
        style.num_fmt = calvix::model::SharedText(i % 3 ? "0.00" : "General");
        styles.push_back(calvix::engine::style_to_json_value(style));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        auto style = calvix::engine::style_from_json_value(styles[i++ % styles.size()]);
        if (!style) {
            state.SkipWithError(style.error().message.c_str());
            return;
        }
        benchmark::DoNotOptimize(style);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StyleFromJson);

}  // namespace

BENCHMARK_MAIN();
