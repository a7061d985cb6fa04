// bench/engine_command_bench.cpp — a command's whole road: run_command with
// its snapshot, commit (guards, recalculation, publishing), the undo entry
// and the journal entry, on a sheet of N formulas =A{r}*2.
//
// Counters: undo_entry_bytes is the heap one undo entry keeps alive after a
// one-cell edit, measured by counting allocations: the live bytes with the
// newest entry, less the live bytes once it is dropped.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/engine_workbooks.h"
#include "bench/live_heap.h"
#include "engine/command_kit/run_command.h"
#include "engine/commit/transaction.h"
#include "engine/engine.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

CommandResult set_number(Engine& engine, const Json& params) {
    const auto row = params.at("row").get<std::uint32_t>();
    const double x = params.at("x").get<double>();
    return commit(engine, [&](Transaction& tx) -> CommandResult {
        auto sheet = tx.sheet_mut(0);
        if (!sheet) return std::unexpected(sheet.error());
        if (auto w = (*sheet)->set_value(row, 0, Value::number(x)); !w)
            return std::unexpected(CommandError::message(w.error()));
        tx.record(0, row, 0);
        return Json();
    });
}

void BM_RunCommandCommit(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    CommandDef def;
    def.id = "bench.setNumber";
    def.label = "Set Number";
    def.run = set_number;
    def.recordable = true;
    def.undoable = true;
    std::vector<CommandDef> defs;
    defs.push_back(std::move(def));
    const CommandRegistry registry = *CommandRegistry::make(std::move(defs));

    Engine engine;
    engine.add_document(Document(formula_column(rows), "Book1", std::nullopt, false));
    std::uint64_t i = 0;
    for (auto _ : state) {
        const std::uint32_t row = static_cast<std::uint32_t>((i * 7919) % rows);
        auto r = run_command(engine, "bench.setNumber",
                             Json{{"row", row}, {"x", static_cast<double>(i)}}, registry);
        if (!r) state.SkipWithError(r.error().text().c_str());
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));

    // The heap one undo entry keeps alive after a one-cell edit.
    Document& doc = engine.documents[0];
    (void)run_command(engine, "bench.setNumber", Json{{"row", rows / 2}, {"x", -1.0}}, registry);
    const std::int64_t with_entry = bench::live_heap_bytes();
    doc.undo.truncate(doc.undo.size() - 1);
    const std::int64_t without = bench::live_heap_bytes();
    state.counters["undo_entry_bytes"] = static_cast<double>(with_entry - without);
    state.counters["undo_entries"] = static_cast<double>(doc.undo.size());
}
BENCHMARK(BM_RunCommandCommit)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
