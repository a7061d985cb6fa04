// engine_query_bench — "sheet.read" of a 1,000 × 1,000 block of numbers
// through run_command: the values as JSON numbers, and the `formatted`
// variant that renders each cell's shown text, both taken as the control
// channel takes them (rows of values); SheetReadTree: the plain values as
// the JSON tree run_command answers with when nobody takes the rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kSide = 1'000;

void open_block(engine::Engine& engine) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kSide; ++r)
        for (std::uint32_t c = 0; c < kSide; ++c)
            (void)sheet.set_cell(r, c, model::Cell{Value::number(r * 0.5 + c), {}, 0});
    engine.add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
}

// `rows`: the values as the control channel takes them, rows of values;
// else the JSON tree run_command answers with when nobody takes them.
void read_block(benchmark::State& state, bool formatted, bool rows = true) {
    engine::Engine engine;
    open_block(engine);
    const nlohmann::json params{{"range", "A1:ALL1000"}, {"formatted", formatted}};
    for (auto _ : state) {
        std::optional<engine::TakeFlatReply> taken;
        if (rows) taken.emplace(engine, "sheet.read");
        auto result = engine::run_command(engine, "sheet.read", params);
        if (!result) state.SkipWithError(result.error().text().c_str());
        if (rows && !taken->reply()) state.SkipWithError("no rows");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSide * kSide);
}

void BM_SheetRead(benchmark::State& state) {
    read_block(state, false);
}
BENCHMARK(BM_SheetRead)->Unit(benchmark::kMillisecond);

void BM_SheetReadFormatted(benchmark::State& state) {
    read_block(state, true);
}
BENCHMARK(BM_SheetReadFormatted)->Unit(benchmark::kMillisecond);

void BM_SheetReadTree(benchmark::State& state) {
    read_block(state, false, false);
}
BENCHMARK(BM_SheetReadTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
