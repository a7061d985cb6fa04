// bench/engine_names_bench.cpp — the name and conversion commands through
// run_command: Convert to Number over a column of a million numbers stored as
// text (commit and recalculation included), the Name Manager over 10,000
// names of ranges, and renaming a workbook name used by 10,000 of 1,000,000
// formulas with the full recalculation that follows (counter recalc_ms). The
// Name Manager is measured as its readers take it, its rows as they are, and
// as the JSON tree (NameManagerTree).
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/engine_workbooks.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

void open(Engine& engine, model::Workbook book) {
    engine.add_document(Document(std::move(book), "Book1", std::nullopt, false));
}

// The records of a bare reply of records.
std::size_t listed(const FlatReply& reply) {
    const auto* rows =
        reply.bare ? std::get_if<ValueRecords>(&reply.members.front().part) : nullptr;
    return rows ? rows->size() : 0;
}

void BM_ConvertToNumber(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        (void)sheet.set_cell(r, 0, model::Cell{Value::text_from_str(std::to_string(r)), {}, 0});
    Engine engine;
    open(engine, std::move(book));
    for (auto _ : state) {
        auto r = run_command(engine, "formulas.convertToNumber", Json{{"range", "A:A"}});
        if (!r || (*r)["converted"] != rows) state.SkipWithError("nothing converted");
        state.PauseTiming();
        (void)run_command(engine, "edit.undo", Json::object());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_ConvertToNumber)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The listing as its readers take it (the control channel, the dialog): its
// rows as they are, no JSON tree.
void BM_NameManager(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine engine;
    open(engine, range_names(count));
    for (auto _ : state) {
        TakeFlatReply taken(engine, "formulas.nameManager");
        auto r = run_command(engine, "formulas.nameManager", Json::object());
        if (!r || !taken.reply() || listed(*taken.reply()) != count)
            state.SkipWithError("wrong listing");
        benchmark::DoNotOptimize(taken.reply());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_NameManager)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The same listing as the JSON tree run_command answers with when nobody
// takes the rows.
void BM_NameManagerTree(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    Engine engine;
    open(engine, range_names(count));
    for (auto _ : state) {
        auto r = run_command(engine, "formulas.nameManager", Json::object());
        if (!r || r->size() != count) state.SkipWithError("wrong listing");
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(BM_NameManagerTree)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_NameRename(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const std::uint32_t users = rows / 100;
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        (void)sheet.set_cell(r, 0, model::Cell{Value::number(r), {}, 0});
        model::FormulaPtr formula =
            r % 100 == 0 ? model::FormulaPtr::make(
                               model::Formula::from_text("Tax*A" + std::to_string(r + 1)))
                         : model::FormulaPtr::make(
                               model::Formula::from_text("A" + std::to_string(r + 1) + "+1"));
        (void)sheet.set_cell(r, 1, model::Cell{Value(), std::move(formula), 0});
    }
    model::DefinedName name;
    name.name = "Tax";
    name.set_formula("0.2");
    book.names.write().push_back(std::move(name));
    Engine engine;
    open(engine, std::move(book));
    bool forward = true;
    double total_ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto r = run_command(engine, "formulas.defineName",
                             Json{{"name", forward ? "Rate" : "Tax"},
                                  {"oldName", forward ? "Tax" : "Rate"},
                                  {"refersTo", "0.2"}});
        total_ms +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (!r) state.SkipWithError(r.error().text().c_str());
        forward = !forward;
    }
    state.counters["recalc_ms"] = total_ms / static_cast<double>(state.iterations());
    state.counters["users"] = users;
}
BENCHMARK(BM_NameRename)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
