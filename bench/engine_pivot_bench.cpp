// engine_pivot_bench — the pivot computation over a prebuilt cache of a
// million records (flat and nested), a field move through run_command with
// everything it does (cache from the cells, computation, checks, writing,
// commit), a calculated field over a hundred thousand row items, and through
// run_command over the million records: an item filter of 100,000 labels,
// Show Details of the grand total, and the recommended layouts of a source
// of six columns; and the group tree of three row fields over the million
// records; a row field of half a million items in its own order. The counter
// cache_bytes_per_cell is the heap the cache holds per source cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "bench/live_heap.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/pivot/pivot_cache.h"
#include "engine/pivot/pivot_compute.h"
#include "engine/pivot/pivot_items.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRecords = 1'000'000;
constexpr double kFirstDay = 45292;  // 1 January 2024

// Region (`regions` distinct texts), Date (three months), Units, Sales and,
// with `kinds`, a Kind column of ten texts, with `orders` an Order column of
// a distinct text a record.
model::Workbook source_book(std::uint32_t records, std::uint32_t regions, bool kinds,
                            bool orders = false) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    std::vector<std::string> headers{"Region", "Date", "Units", "Sales"};
    if (kinds) headers.push_back("Kind");
    if (orders) headers.push_back("Order");
    for (std::uint32_t c = 0; c < headers.size(); ++c)
        (void)sheet.set_value(0, c, Value::text_from_str(headers[c]));
    std::vector<Value> names;
    for (std::uint32_t i = 0; i < regions; ++i)
        names.push_back(Value::text_from_string("Region " + std::to_string(i)));
    std::vector<Value> kind_names;
    for (int i = 0; i < 10; ++i)
        kind_names.push_back(Value::text_from_string("Kind " + std::to_string(i)));
    std::uint64_t seed = 88172645463325252ull;
    auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (std::uint32_t r = 1; r <= records; ++r) {
        const std::uint64_t x = next();
        (void)sheet.set_value(r, 0, names[x % regions]);
        (void)sheet.set_value(r, 1, Value::number(kFirstDay + static_cast<double>((x >> 20) % 90)));
        (void)sheet.set_value(r, 2, Value::number(static_cast<double>((x >> 30) % 50 + 1)));
        (void)sheet.set_value(r, 3, Value::number(static_cast<double>((x >> 40) % 10'000) / 100));
        if (kinds) (void)sheet.set_value(r, 4, kind_names[(x >> 50) % 10]);
        if (orders)
            (void)sheet.set_value(r, kinds ? 5 : 4,
                                  Value::text_from_string("O" + std::to_string(r)));
    }
    return book;
}

model::PivotField field(std::string name, model::DateGroup group = model::DateGroup::None) {
    model::PivotField f;
    f.source_col = std::move(name);
    f.date_group = group;
    return f;
}

model::PivotValue value(std::string name, model::PivotFunc func, std::string caption) {
    model::PivotValue v;
    v.source_col = std::move(name);
    v.func = func;
    v.name = std::move(caption);
    return v;
}

std::string source_text(std::uint32_t records, bool kinds) {
    return std::string("Sheet1!$A$1:$") + (kinds ? "E" : "D") + "$" + std::to_string(records + 1);
}

void compute_loop(benchmark::State& state, const model::Workbook& book,
                  const model::PivotTable& pivot, std::int64_t items_per_run) {
    auto cache = engine::build_pivot_cache(book, pivot.source, 0);
    if (!cache) {
        state.SkipWithError(cache.error().c_str());
        return;
    }
    for (auto _ : state) {
        auto report = engine::pivot_compute(book, pivot, *cache);
        if (!report) state.SkipWithError(report.error().c_str());
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * items_per_run);
}

void BM_PivotCompute(benchmark::State& state) {
    static const model::Workbook book = source_book(kRecords, 1'000, false);
    model::PivotTable pivot;
    pivot.source = source_text(kRecords, false);
    pivot.rows.push_back(field("Region"));
    pivot.values.push_back(value("Sales", model::PivotFunc::Sum, "Sum of Sales"));
    pivot.values.push_back(value("Units", model::PivotFunc::Count, "Count of Units"));
    compute_loop(state, book, pivot, kRecords);
}
BENCHMARK(BM_PivotCompute)->Unit(benchmark::kMillisecond);

void BM_PivotNested(benchmark::State& state) {
    static const model::Workbook book = source_book(kRecords, 1'000, true);
    model::PivotTable pivot;
    pivot.source = source_text(kRecords, true);
    pivot.rows.push_back(field("Region"));
    pivot.rows.push_back(field("Kind"));
    pivot.columns.push_back(field("Date", model::DateGroup::Months));
    pivot.values.push_back(value("Sales", model::PivotFunc::Sum, "Sum of Sales"));
    pivot.values.push_back(value("Sales", model::PivotFunc::Average, "Average of Sales"));
    pivot.values.push_back(value("Sales", model::PivotFunc::StdDev, "StdDev of Sales"));
    compute_loop(state, book, pivot, kRecords);
}
BENCHMARK(BM_PivotNested)->Unit(benchmark::kMillisecond);

void BM_PivotRefresh(benchmark::State& state) {
    engine::Engine engine;
    engine.add_document(
        engine::Document(source_book(kRecords, 1'000, false), "Book1", std::nullopt, false));
    const std::int64_t before = bench::live_heap_bytes();
    {
        auto cache = engine::build_pivot_cache(engine.documents[0].workbook(),
                                               source_text(kRecords, false), 0);
        const std::int64_t held = bench::live_heap_bytes() - before;
        state.counters["cache_bytes_per_cell"] =
            static_cast<double>(held) / (static_cast<double>(kRecords + 1) * 4);
    }
    auto made = engine::run_command(engine, "insert.pivotTable",
                                    {{"source", source_text(kRecords, false)},
                                     {"destination", "Sheet1!H3"},
                                     {"rows", "Region"},
                                     {"values", nlohmann::json::array({"Sales", "Units"})}});
    if (!made) {
        state.SkipWithError(made.error().text().c_str());
        return;
    }
    std::uint32_t position = 0;
    for (auto _ : state) {
        auto moved = engine::run_command(engine, "pivot.moveField",
                                         {{"field", "Sum of Sales"},
                                          {"from", "values"},
                                          {"to", "values"},
                                          {"position", position}});
        if (!moved) state.SkipWithError(moved.error().text().c_str());
        position ^= 1;
        // Keep the undo history from growing with the loop.
        engine.documents[0].undo.clear();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}
BENCHMARK(BM_PivotRefresh)->Unit(benchmark::kMillisecond);

void BM_PivotCalcField(benchmark::State& state) {
    constexpr std::uint32_t kItems = 100'000;
    static const model::Workbook book = source_book(kItems, kItems, false);
    model::PivotTable pivot;
    pivot.source = source_text(kItems, false);
    pivot.rows.push_back(field("Region"));
    pivot.calculated_fields.push_back({"Price", "=Sales/Units"});
    pivot.values.push_back(value("Price", model::PivotFunc::Sum, "Sum of Price"));
    auto cache = engine::build_pivot_cache(book, pivot.source, 0);
    if (!cache) {
        state.SkipWithError(cache.error().c_str());
        return;
    }
    std::int64_t cells = 0;
    for (auto _ : state) {
        auto report = engine::pivot_compute(book, pivot, *cache);
        if (!report) state.SkipWithError(report.error().c_str());
        cells += report ? static_cast<std::int64_t>(report->rows.size()) : 0;
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(cells);
}
BENCHMARK(BM_PivotCalcField)->Unit(benchmark::kMillisecond);

// An engine holding the million-record source on Sheet1 and, with `report`,
// a pivot of Sum of Sales by Region at Sheet1!H3.
std::unique_ptr<engine::Engine> pivot_engine(bool report, bool kinds = false, bool orders = false) {
    auto engine = std::make_unique<engine::Engine>();
    engine->add_document(engine::Document(source_book(kRecords, 1'000, kinds, orders), "Book1",
                                          std::nullopt, false));
    if (report) {
        auto made = engine::run_command(*engine, "insert.pivotTable",
                                        {{"source", source_text(kRecords, false)},
                                         {"destination", "Sheet1!H3"},
                                         {"rows", "Region"},
                                         {"values", "Sales"}});
        if (!made) return nullptr;
    }
    return engine;
}

void BM_PivotFilter(benchmark::State& state) {
    auto engine = pivot_engine(true);
    if (!engine) {
        state.SkipWithError("the pivot was not created");
        return;
    }
    nlohmann::json labels = nlohmann::json::array();
    for (int i = 0; i < 100'000; ++i) labels.push_back("Region " + std::to_string(i * 7));
    for (auto _ : state) {
        auto filtered = engine::run_command(*engine, "pivot.filter",
                                            {{"field", "Region"}, {"selected", labels}});
        if (!filtered) state.SkipWithError(filtered.error().text().c_str());
        engine->documents[0].undo.clear();
    }
}
BENCHMARK(BM_PivotFilter)->Unit(benchmark::kMillisecond);

void BM_PivotShowDetails(benchmark::State& state) {
    auto engine = pivot_engine(true);
    if (!engine) {
        state.SkipWithError("the pivot was not created");
        return;
    }
    // The header at row 3, 1,000 regions, then the grand total.
    const std::string grand = "I" + std::to_string(3 + 1'000 + 1);
    for (auto _ : state) {
        auto listed = engine::run_command(*engine, "pivot.showDetails", {{"cell", grand}});
        if (!listed) {
            state.SkipWithError(listed.error().text().c_str());
            break;
        }
        state.PauseTiming();
        (void)engine::run_command(*engine, "edit.undo", nlohmann::json::object());
        engine->documents[0].redo.clear();
        state.ResumeTiming();
    }
    // Cells written: the records times their four fields.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords * 4);
}
BENCHMARK(BM_PivotShowDetails)->Unit(benchmark::kMillisecond);

void BM_PivotRecommend(benchmark::State& state) {
    auto engine = pivot_engine(false, true, true);
    const nlohmann::json params = {{"source", "Sheet1!$A$1:$F$" + std::to_string(kRecords + 1)}};
    for (auto _ : state) {
        auto listed = engine::run_command(*engine, "insert.recommendedPivotTables", params);
        if (!listed) state.SkipWithError(listed.error().text().c_str());
        benchmark::DoNotOptimize(listed);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRecords);
}
BENCHMARK(BM_PivotRecommend)->Unit(benchmark::kMillisecond);

// A row field of a distinct text a record over half a million records (a
// report of as many rows), without a sort: by first appearance (argument
// 0), or in a hand-arranged order of every label, the reverse of the
// records' (argument 1), which costs one label lookup an item and the same
// sort. Target: the order at most doubles the time.
void BM_PivotManualOrder(benchmark::State& state) {
    constexpr std::uint32_t kRows = kRecords / 2;
    static const model::Workbook book = source_book(kRows, 1'000, false, true);
    model::PivotTable pivot;
    pivot.source = source_text(kRows, true);
    model::PivotField orders = field("Order");
    orders.sort = model::PivotSort::None;
    if (state.range(0) == 1)
        for (std::uint32_t r = kRows; r >= 1; --r)
            orders.item_order.push_back("O" + std::to_string(r));
    pivot.rows.push_back(std::move(orders));
    pivot.values.push_back(value("Sales", model::PivotFunc::Sum, "Sum of Sales"));
    compute_loop(state, book, pivot, kRows);
}
BENCHMARK(BM_PivotManualOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The group tree of a row area of three fields over a million records:
// Region (1,000 items), Kind (10) and Date by months, each level sorted
// ascending, from the records' item positions (interned beforehand).
// Target: at least 5 million rows a second.
void BM_PivotGroupTree(benchmark::State& state) {
    static const model::Workbook book = source_book(kRecords, 1'000, true);
    auto cache = engine::build_pivot_cache(book, source_text(kRecords, true), 0);
    if (!cache) {
        state.SkipWithError(cache.error().c_str());
        return;
    }
    struct Level {
        std::size_t col;
        model::DateGroup group;
    };
    const std::vector<Level> levels{
        {0, model::DateGroup::None}, {4, model::DateGroup::None}, {1, model::DateGroup::Months}};
    std::vector<engine::ItemIndex> indexes;
    for (const Level& level : levels)
        indexes.emplace_back(book, level.group, cache->number_formats[level.col],
                             &cache->texts[level.col]);
    const std::size_t records = cache->record_count();
    std::vector<std::uint32_t> positions(records * levels.size());
    for (std::size_t r = 0; r < records; ++r)
        for (std::size_t l = 0; l < levels.size(); ++l)
            positions[r * levels.size() + l] =
                indexes[l].intern(cache->record(r)[levels[l].col], r);
    std::vector<std::span<const std::uint32_t>> keys;
    keys.reserve(records);
    for (std::size_t r = 0; r < records; ++r)
        keys.emplace_back(positions.data() + r * levels.size(), levels.size());
    const std::vector<model::PivotSort> sorts(levels.size(), model::PivotSort::Asc);
    for (auto _ : state) {
        auto tree = engine::build_item_tree(keys, 0, sorts, indexes);
        benchmark::DoNotOptimize(tree);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records));
}
BENCHMARK(BM_PivotGroupTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
