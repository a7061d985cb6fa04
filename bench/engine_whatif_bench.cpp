// bench/engine_whatif_bench.cpp — the what-if commands' costs: goal seek
// beside many unrelated formulas (and the heap its evaluation context takes),
// a two-variable data table, consolidation by labels, a JSON import through
// get data, and a forecast sheet with its first recalculation.
//
// Counters: context_bytes (heap a WhatIfContext allocates while made);
// evaluations/s; source cells/s; cells/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/live_heap.h"
#include "core/cell_ref.h"
#include "engine/command_families/whatif/whatif_context.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/formula.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

void put_formula(model::Sheet& sheet, std::uint32_t r, std::uint32_t c, const std::string& text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    (void)sheet.set_cell(r, c, std::move(cell));
}

// `count` formulas =A{r}*2 over numbers on a sheet of their own.
void add_unrelated(model::Workbook& book, std::uint32_t count) {
    if (count == 0) return;
    model::Sheet& other = book.sheet_mut(*book.add_sheet("Other"));
    for (std::uint32_t r = 0; r < count; ++r) {
        (void)other.set_value(r, 0, Value::number(r));
        put_formula(other, r, 1, "A" + std::to_string(r + 1) + "*2");
    }
}

// B1 and B2 the inputs; C1 = B1+B2, then C{k} = C{k-1}*1.0001+B1 down to
// C100, the model's result.
void add_model(model::Sheet& sheet) {
    (void)sheet.set_value(0, 1, Value::number(1));
    (void)sheet.set_value(1, 1, Value::number(2));
    put_formula(sheet, 0, 2, "B1+B2");
    for (std::uint32_t r = 1; r < 100; ++r)
        put_formula(sheet, r, 2, "C" + std::to_string(r) + "*1.0001+B1");
}

std::unique_ptr<Engine> model_engine(std::uint32_t unrelated) {
    auto engine = std::make_unique<Engine>();
    model::Workbook book;
    add_model(book.sheet_mut(0));
    add_unrelated(book, unrelated);
    engine->add_document(Document(std::move(book), "Book1", std::nullopt, false));
    return engine;
}

void BM_GoalSeek(benchmark::State& state) {
    const auto unrelated = static_cast<std::uint32_t>(state.range(0));
    auto engine = model_engine(unrelated);
    const Document& doc = *engine->active_document().value();
    const std::int64_t before = bench::live_heap_bytes();
    std::int64_t context_bytes = 0;
    {
        WhatIfContext context(doc);
        context_bytes = bench::live_heap_bytes() - before;
        benchmark::DoNotOptimize(context);
    }
    double target = 500;
    for (auto _ : state) {
        auto r = run_command(*engine, "data.goalSeek",
                             Json{{"set", "C100"}, {"to", target}, {"changing", "B2"}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        target = target == 500 ? 700 : 500;
    }
    state.counters["context_bytes"] = static_cast<double>(context_bytes);
}
BENCHMARK(BM_GoalSeek)->Arg(0)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_DataTable(benchmark::State& state) {
    auto engine = model_engine(1'000'000);
    // The corner reads the result; 300 row-input values across, 300
    // column-input values down.
    Json rows = Json::array();
    Json top = Json::array({"=C100"});
    for (int c = 0; c < 300; ++c) top.push_back(1 + c * 0.01);
    rows.push_back(top);
    for (int r = 0; r < 300; ++r) {
        Json row = Json::array({2 + r * 0.01});
        for (int c = 0; c < 300; ++c) row.push_back(nullptr);
        rows.push_back(row);
    }
    if (auto w = run_command(*engine, "range.setValues", Json{{"range", "E1"}, {"values", rows}});
        !w)
        state.SkipWithError(w.error().text().c_str());
    const std::string range = "E1:" + CellRef{300, 4 + 300}.to_a1();
    for (auto _ : state) {
        auto r = run_command(*engine, "data.dataTable",
                             Json{{"range", range}, {"rowInput", "B1"}, {"columnInput", "B2"}});
        if (!r) state.SkipWithError(r.error().text().c_str());
    }
    state.counters["evaluations/s"] = benchmark::Counter(
        90'000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DataTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Consolidate(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    model::Workbook book;
    Json sources = Json::array();
    for (int s = 0; s < 10; ++s) {
        const std::string name = "Src" + std::to_string(s);
        model::Sheet& sheet = book.sheet_mut(*book.add_sheet(name));
        for (std::uint32_t c = 1; c < 5; ++c)
            (void)sheet.set_value(0, c, Value::text_from_str("h" + std::to_string(c)));
        for (std::uint32_t r = 1; r < 100'000; ++r) {
            (void)sheet.set_value(
                r, 0, Value::text_from_str("k" + std::to_string((r * 7 + s) % 100'000)));
            for (std::uint32_t c = 1; c < 5; ++c) (void)sheet.set_value(r, c, Value::number(r + c));
        }
        sources.push_back(name + "!A1:E100000");
    }
    engine->add_document(Document(std::move(book), "Book1", std::nullopt, false));
    for (auto _ : state) {
        auto r = run_command(*engine, "data.consolidate",
                             Json{{"sources", sources},
                                  {"destination", "Sheet1!A1"},
                                  {"function", "sum"},
                                  {"topRow", true},
                                  {"leftColumn", true}});
        if (!r) state.SkipWithError(r.error().text().c_str());
    }
    state.counters["source cells/s"] = benchmark::Counter(
        5'000'000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Consolidate)->Unit(benchmark::kMillisecond);

// Undoes the command just run, outside the timing.
void undo_paused(benchmark::State& state, Engine& engine) {
    state.PauseTiming();
    if (auto u = run_command(engine, "edit.undo", Json::object()); !u)
        state.SkipWithError(u.error().text().c_str());
    state.ResumeTiming();
}

void BM_GetDataJson(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 200'000; ++i) {
        if (i) text += ',';
        text += R"({"id":)" + std::to_string(i) + R"(,"name":"item )" + std::to_string(i) +
                R"(","price":)" + std::to_string(i % 997) + R"(.25,"ok":true,"group":"g)" +
                std::to_string(i % 13) + R"("})";
    }
    text += "]";
    Engine engine;
    new_blank_workbook(engine);
    for (auto _ : state) {
        auto r = run_command(engine, "data.getData", Json{{"text", text}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        undo_paused(state, engine);
    }
    state.counters["cells/s"] = benchmark::Counter(
        1'000'005.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetDataJson)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ForecastSheet(benchmark::State& state) {
    Engine engine;
    new_blank_workbook(engine);
    Json rows = Json::array({Json::array({"Month", "Sales"})});
    for (int i = 0; i < 1000; ++i) {
        const int year = 1950 + i / 12, month = i % 12 + 1;
        rows.push_back(Json::array(
            {std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-01",
             200 + i * 0.5 + (i % 12) * 7 + (i * 37 % 11)}));
    }
    if (auto w = run_command(engine, "range.setValues", Json{{"range", "A1"}, {"values", rows}});
        !w)
        state.SkipWithError(w.error().text().c_str());
    for (auto _ : state) {
        auto r = run_command(engine, "data.forecastSheet",
                             Json{{"range", "A1:B1001"}, {"periods", 333}, {"statistics", true}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        undo_paused(state, engine);
    }
}
BENCHMARK(BM_ForecastSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
