// bench/engine_structure_bench.cpp — the sheet structure commands through
// run_command on large sheets: rows inserted above a million formulas and a
// million numbers, a sheet renamed that no formula names, a sheet deleted
// that a tenth of the formulas name, columns moved, and copied whole rows
// inserted. Each timed run includes the rewrite, the full recalculation and
// the undo entry; the undo that restores the sheet is not timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

model::Cell formula_cell(const std::string& text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    return cell;
}

// Numbers in A and B, the formula =A{r}*2+B{r} in C (when `formulas`).
model::Workbook rows_book(std::uint32_t rows, bool formulas) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        (void)sheet.set_value(r, 0, Value::number(r));
        if (!formulas) continue;
        (void)sheet.set_value(r, 1, Value::number(1));
        const std::string n = std::to_string(r + 1);
        (void)sheet.set_cell(r, 2, formula_cell("=A" + n + "*2+B" + n));
    }
    return book;
}

std::unique_ptr<Engine> engine_with(model::Workbook book) {
    auto engine = std::make_unique<Engine>();
    engine->add_document(Document(std::move(book), "Book1", std::nullopt, false));
    return engine;
}

Document& doc(Engine& engine) {
    return engine.documents.at(engine.active_doc);
}

// Runs the command once per iteration, undoing it untimed.
template <class After>
void run_and_undo(benchmark::State& state, Engine& engine, std::string_view id, const Json& params,
                  After after) {
    for (auto _ : state) {
        auto r = run_command(engine, id, params);
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        after();
        if (!run_command(engine, "edit.undo", Json::object())) state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
}

void BM_InsertRowAboveFormulas(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    auto engine = engine_with(rows_book(rows, true));
    run_and_undo(state, *engine, "home.insertRows", Json{{"rows", "1"}}, [] {});
    state.counters["formulas_rewritten_per_s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertRowAboveFormulas)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertRowValues(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const auto at = static_cast<std::uint32_t>(state.range(1));
    auto engine = engine_with(rows_book(rows, false));
    double unshared = 0;
    run_and_undo(state, *engine, "home.insertRows", Json{{"rows", std::to_string(at)}}, [&] {
        const Document& d = doc(*engine);
        const WorkbookPtr& now = d.workbook_ptr();
        const model::Workbook& before = *d.undo.entries().back().workbook;
        unshared = double(now->sheet(0).cells().unshared_bytes(before.sheet(0).cells()));
    });
    state.counters["unshared_bytes"] = unshared;
}
BENCHMARK(BM_InsertRowValues)
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 1'000'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Sheet1 holds the formulas, none naming Sheet2 (or, with `named`, one in
// ten naming Gone).
model::Workbook two_sheets(std::uint32_t rows, bool named) {
    model::Workbook book = rows_book(rows, true);
    (void)book.add_sheet(named ? "Gone" : "Sheet2");
    if (named) {
        model::Sheet& sheet = book.sheet_mut(0);
        for (std::uint32_t r = 0; r < rows; r += 10)
            (void)sheet.set_cell(r, 2, formula_cell("=Gone!A" + std::to_string(r + 1) + "+1"));
    }
    return book;
}

void BM_RenameSheetUntouched(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    auto engine = engine_with(two_sheets(rows, false));
    double replaced = 0;
    run_and_undo(state, *engine, "sheet.rename", Json{{"sheet", 1}, {"name", "Renamed"}}, [&] {
        const Document& d = doc(*engine);
        const model::Workbook& before = *d.undo.entries().back().workbook;
        replaced = d.workbook().shares_sheet(0, before) ? 0 : 1;
    });
    state.counters["formula_sheets_copied"] = replaced;
}
BENCHMARK(BM_RenameSheetUntouched)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteSheetNamed(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    auto engine = engine_with(two_sheets(rows, true));
    run_and_undo(state, *engine, "home.deleteSheet", Json{{"sheet", "Gone"}}, [] {});
    state.counters["formulas_per_s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeleteSheetNamed)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MoveColumns(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) (void)sheet.set_value(r, c, Value::number(r + c));
    auto engine = engine_with(std::move(book));
    run_and_undo(state, *engine, "sheet.moveColumns", Json{{"cols", "B:C"}, {"before", 9}}, [] {});
    state.counters["cells_per_s"] = benchmark::Counter(
        double(rows) * 10 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveColumns)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InsertCopiedRows(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const auto copied = static_cast<std::uint32_t>(state.range(1));
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) (void)sheet.set_value(r, c, Value::number(r + c));
    auto engine = engine_with(std::move(book));
    const std::string range = "10:" + std::to_string(9 + copied);
    for (auto _ : state) {
        state.PauseTiming();
        if (!run_command(*engine, "edit.copy", Json{{"range", range}}))
            state.SkipWithError("copy failed");
        const std::size_t steps = doc(*engine).undo.size();
        state.ResumeTiming();
        auto r = run_command(*engine, "home.insertCopiedCells", Json{{"at", "A2"}});
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            break;
        }
        state.PauseTiming();
        if (doc(*engine).undo.size() != steps + 1) state.SkipWithError("not one undo entry");
        if (!run_command(*engine, "edit.undo", Json::object())) state.SkipWithError("undo failed");
        state.ResumeTiming();
    }
    state.counters["cells_per_s"] = benchmark::Counter(
        double(copied) * 10 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertCopiedRows)
    ->Args({100'000, 10'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
