// bench/engine_clipboard_bench.cpp — the clipboard's whole road through
// run_command: the engine's own copy of a block of numbers pasted back
// (BM_CopyPaste), and outside text of numbers, dates and texts entered field
// by field (BM_PasteText); commit, recalculation, undo and journal included.
//
// Counters: copied_text_bytes is the size of the text flavour the copy made;
// pasted_text_bytes the size of the outside text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace {

using calvix::Value;
using calvix::engine::Engine;
using Json = nlohmann::json;

constexpr std::uint32_t kCopyRows = 100'000;
constexpr std::uint32_t kCopyCols = 10;

void open_numbers(Engine& engine) {
    calvix::model::Workbook book;
    calvix::model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < kCopyRows; ++r)
        for (std::uint32_t c = 0; c < kCopyCols; ++c)
            (void)s.set_value(r, c, Value::number(r * 0.5 + c));
    engine.add_document(calvix::engine::Document(std::move(book), "Bench", std::nullopt, false));
}

// "edit.copy" of A1:J100000 then its own "edit.paste" at L1.
void BM_CopyPaste(benchmark::State& state) {
    Engine engine;
    open_numbers(engine);
    std::size_t text_bytes = 0;
    for (auto _ : state) {
        auto copied = calvix::engine::run_command(engine, "edit.copy", {{"range", "A1:J100000"}});
        if (!copied) state.SkipWithError("copy failed");
        text_bytes = (*copied)["text"].get_ref<const std::string&>().size();
        auto pasted = calvix::engine::run_command(engine, "edit.paste", {{"at", "L1"}});
        if (!pasted) state.SkipWithError("paste failed");
        benchmark::DoNotOptimize(pasted);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kCopyRows) * kCopyCols);
    state.counters["copied_text_bytes"] = static_cast<double>(text_bytes);
}
BENCHMARK(BM_CopyPaste)->Unit(benchmark::kMillisecond);

// Outside text of 1,000,000 fields: 100,000 rows of ten fields, numbers,
// dates and texts in turn.
std::string outside_text() {
    std::string text;
    for (std::uint32_t r = 0; r < 100'000; ++r) {
        for (std::uint32_t c = 0; c < 10; ++c) {
            if (c) text += '\t';
            switch (c % 3) {
                case 0:
                    text += std::to_string(r * 10 + c) + ".25";
                    break;
                case 1:
                    text += std::to_string(1 + r % 12) + '/' + std::to_string(1 + c) + "/2024";
                    break;
                default:
                    text += "item " + std::to_string(r);
                    break;
            }
        }
        text += '\n';
    }
    return text;
}

void BM_PasteText(benchmark::State& state) {
    const std::string text = outside_text();
    Engine engine;
    calvix::engine::new_blank_workbook(engine);
    const Json params = {{"text", text}, {"at", "A1"}};
    for (auto _ : state) {
        auto pasted = calvix::engine::run_command(engine, "edit.paste", params);
        if (!pasted) state.SkipWithError("paste failed");
        benchmark::DoNotOptimize(pasted);
    }
    state.SetItemsProcessed(state.iterations() * 1'000'000);
    state.counters["pasted_text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_PasteText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
