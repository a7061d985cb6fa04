// bench/engine_insert_bench.cpp — the table and slicer work on large sheets:
// making a table over a million cells through run_command, the table look of
// a million cells, converting a million-cell table, renaming a table named by
// ten thousand of a million formulas (with the full recalculation's share),
// and the items of a slicer over a million rows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "calc/deps/calc_state.h"
#include "calc/pass/recalc.h"
#include "engine/command_families/slicer/slicer_items.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/tables/table_cell_style.h"
#include "model/cells/formula.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

void run(Engine& engine, benchmark::State& state, std::string_view id, Json params) {
    auto r = run_command(engine, id, std::move(params));
    if (!r) state.SkipWithError(r.error().text().c_str());
}

// A header row of texts over `rows` data rows of numbers in columns A to J.
model::Workbook block(std::uint32_t rows) {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t c = 0; c < 10; ++c)
        (void)sheet.set_value(0, c, Value::text_from_string("Col" + std::to_string(c + 1)));
    for (std::uint32_t r = 1; r <= rows; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) (void)sheet.set_value(r, c, Value::number(r + c));
    return wb;
}

std::unique_ptr<Engine> engine_with(model::Workbook wb) {
    auto engine = std::make_unique<Engine>();
    engine->add_document(Document(std::move(wb), "Book1", std::nullopt, false));
    return engine;
}

// The command timed on a fresh engine holding `wb` each time, the making and
// the dropping of the engine left out.
void on_fresh_engines(benchmark::State& state, const model::Workbook& wb, std::string_view id,
                      const Json& params) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = engine_with(wb);
        state.ResumeTiming();
        run(*engine, state, id, params);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}

void BM_InsertTable(benchmark::State& state) {
    on_fresh_engines(state, block(99'999), "insert.table", Json{{"range", "A1:J100000"}});
}
BENCHMARK(BM_InsertTable)->Unit(benchmark::kMillisecond);

model::Table banded_table(std::uint32_t rows) {
    model::Table t;
    t.name = "Big";
    t.range = {{0, 0}, {rows - 1, 9}};
    t.header_row = true;
    t.totals_row = true;
    t.banded_rows = true;
    t.banded_cols = true;
    t.first_col = true;
    t.style = "TableStyleMedium9";
    t.columns.resize(10);
    return t;
}

void BM_TableCellStyle(benchmark::State& state) {
    const model::Workbook wb = block(99'999);
    const model::Table table = banded_table(100'000);
    for (auto _ : state) {
        std::uint64_t bold = 0;
        for (std::uint32_t r = 0; r < 100'000; ++r)
            for (std::uint32_t c = 0; c < 10; ++c)
                bold += table_cell_style(wb, 0, table, r, c).font.bold;
        benchmark::DoNotOptimize(bold);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_TableCellStyle)->Unit(benchmark::kMillisecond);

void BM_ConvertToRange(benchmark::State& state) {
    model::Workbook wb = block(99'999);
    wb.sheet_mut(0).tables.write().push_back(banded_table(100'000));
    on_fresh_engines(state, wb, "table.convertToRange", Json{{"table", "Big"}});
}
BENCHMARK(BM_ConvertToRange)->Unit(benchmark::kMillisecond);

// A table Sales over A1:B101 and a million formulas in columns D to M, every
// hundredth of them naming the table.
model::Workbook named_by_formulas() {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    (void)sheet.set_value(0, 0, Value::text_from_str("Region"));
    (void)sheet.set_value(0, 1, Value::text_from_str("Amount"));
    for (std::uint32_t r = 1; r <= 100; ++r) {
        (void)sheet.set_value(r, 0, Value::text_from_str(r % 2 ? "East" : "West"));
        (void)sheet.set_value(r, 1, Value::number(r));
    }
    model::Table t;
    t.id = 1;
    t.name = "Sales";
    t.range = {{0, 0}, {100, 1}};
    t.header_row = true;
    t.columns = {{.name = "Region"}, {.name = "Amount"}};
    t.style = "TableStyleMedium2";
    sheet.tables.write().push_back(t);
    const model::FormulaPtr named =
        model::FormulaPtr::make(model::Formula::from_text("=SUM(Sales[Amount])"));
    std::uint64_t k = 0;
    for (std::uint32_t r = 0; r < 100'000; ++r)
        for (std::uint32_t c = 3; c < 13; ++c, ++k) {
            model::Cell cell;
            cell.formula = k % 100 == 0 ? named
                                        : model::FormulaPtr::make(model::Formula::from_text(
                                              "=B" + std::to_string(r % 100 + 2) + "+1"));
            (void)sheet.set_cell(r, c, std::move(cell));
        }
    return wb;
}

void BM_TableRename(benchmark::State& state) {
    auto engine = engine_with(named_by_formulas());
    run(*engine, state, "formulas.calculateNow", Json::object());
    bool to_revenue = true;
    for (auto _ : state) {
        run(*engine, state, "table.rename",
            Json{{"table", to_revenue ? "Sales" : "Revenue"},
                 {"name", to_revenue ? "Revenue" : "Sales"}});
        to_revenue = !to_revenue;
    }
    // The full recalculation every rename ends with, timed on its own.
    model::Workbook copy = engine->documents[0].workbook();
    calc::CalcState calc_state;
    const auto start = std::chrono::steady_clock::now();
    calc::recalc_all(calc_state, copy);
    state.counters["recalc_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
BENCHMARK(BM_TableRename)->Unit(benchmark::kMillisecond)->Iterations(4);

// A table Sales whose one column Region holds a million texts, 1,000 of them
// distinct.
model::Workbook slicer_book() {
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    (void)sheet.set_value(0, 0, Value::text_from_str("Region"));
    for (std::uint32_t r = 1; r <= 1'000'000; ++r)
        (void)sheet.set_value(r, 0, Value::text_from_string("Item" + std::to_string(r % 1000)));
    model::Table t;
    t.name = "Sales";
    t.range = {{0, 0}, {1'000'000, 0}};
    t.header_row = true;
    t.columns = {{.name = "Region"}};
    sheet.tables.write().push_back(t);
    return wb;
}

void BM_SlicerItems(benchmark::State& state) {
    model::Workbook wb = slicer_book();
    std::size_t count = 0;
    for (auto _ : state) {
        // Each time a new version of the sheet, as after an edit.
        state.PauseTiming();
        model::Workbook version = wb;
        version.sheet_mut(0).show_zeros = !version.sheet(0).show_zeros;
        state.ResumeTiming();
        count = slicer_items(version, 0, "Sales", "Region").size();
    }
    if (count != 1000) state.SkipWithError("wrong item count");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_SlicerItems)->Unit(benchmark::kMillisecond);

// The grid's case: the same version asked again, frame after frame.
void BM_SlicerItemsRepeat(benchmark::State& state) {
    const model::Workbook wb = slicer_book();
    (void)slicer_items(wb, 0, "Sales", "Region");
    for (auto _ : state) benchmark::DoNotOptimize(slicer_items(wb, 0, "Sales", "Region"));
}
BENCHMARK(BM_SlicerItemsRepeat)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
