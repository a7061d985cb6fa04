// bench/engine_whole_column_bench.cpp — whole-column arrays through
// run_command, commit, recalculation and undo included: the input of a
// legacy array over a whole column edited again and again
// (BM_EditWholeColumnArrayInput), that array copied and pasted column after
// column, whole or as values (BM_PasteWholeColumnArray), the same values
// made by a fill (BM_FillWholeColumnValues), and a whole-column spill
// copied, pasted and the paste undone (BM_CopyPasteUndoWholeColumnSpill).
//
// Counters: heap_bytes_per_edit, heap_bytes_per_paste and
// heap_bytes_per_fill are the live heap's growth over the run divided by
// the steps made (the undo history keeps what it may, so they fall once its
// bound acts); peak_bytes the most the heap held above the start;
// undo_bytes what the history counts at the end; copy_ms, paste_ms and
// undo_ms the mean time of each step, text_bytes and html_bytes the size of
// the copy's flavours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/live_heap.h"
#include "core/background_release.h"
#include "core/limits.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace {

using calvix::RangeRef;
using calvix::Value;
using calvix::engine::Engine;
using Json = nlohmann::json;

// B1:B10 the numbers 1 to 10 (A1:A10 too), and in row 1 of column `col`
// the formula `text`, as a legacy array over the whole column when `array`.
void open_book(Engine& engine, std::uint32_t col, const char* text, bool array) {
    calvix::model::Workbook book;
    calvix::model::Sheet& s = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 10; ++r) {
        (void)s.set_value(r, 0, Value::number(r + 1));
        (void)s.set_value(r, 1, Value::number(r + 1));
    }
    calvix::model::Formula f = calvix::model::Formula::from_text(text);
    if (array) f.set_array(RangeRef{{0, col}, {calvix::kLastRow, col}});
    calvix::model::Cell anchor;
    anchor.formula = calvix::model::FormulaPtr::make(std::move(f));
    (void)s.set_cell(0, col, anchor);
    engine.add_document(calvix::engine::Document(std::move(book), "Bench", std::nullopt, false));
}

std::int64_t settled_heap() {
    calvix::wait_for_background_release();
    return calvix::bench::live_heap_bytes();
}

std::uint64_t undo_bytes(Engine& engine) {
    return (*engine.active_document())->undo.cost_from(0);
}

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The counters of a run of `steps` steps that started with `start` bytes
// live: the growth per step under `per_step`, the peak since the start
// and what the undo history counts.
void report_heap(benchmark::State& state, Engine& engine, std::int64_t start, std::uint32_t steps,
                 const char* per_step) {
    state.SetItemsProcessed(state.iterations());
    state.counters[per_step] =
        static_cast<double>(settled_heap() - start) / static_cast<double>(steps);
    state.counters["peak_bytes"] = static_cast<double>(calvix::bench::peak_heap_bytes() - start);
    state.counters["undo_bytes"] = static_cast<double>(undo_bytes(engine));
}

// {=ROW($A:$A)+$B$1} over C:C; each iteration types a new B1.
void BM_EditWholeColumnArrayInput(benchmark::State& state) {
    Engine engine;
    open_book(engine, 2, "=ROW($A:$A)+$B$1", true);
    const std::int64_t start = settled_heap();
    int n = 0;
    for (auto _ : state) {
        auto done = calvix::engine::run_command(
            engine, "cell.set", {{"cell", "B1"}, {"input", std::to_string(100 + n++)}});
        if (!done) state.SkipWithError("edit failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["heap_bytes_per_edit"] =
        static_cast<double>(settled_heap() - start) / static_cast<double>(n);
    state.counters["undo_bytes"] = static_cast<double>(undo_bytes(engine));
}
BENCHMARK(BM_EditWholeColumnArrayInput)->Unit(benchmark::kMillisecond)->Iterations(30);

// {=B:B*1+1} over E:E copied whole and pasted at G1, H1, I1 … (argument 0:
// everything, through "edit.paste"; 1: its values, through
// "edit.pasteSpecial").
void BM_PasteWholeColumnArray(benchmark::State& state) {
    Engine engine;
    open_book(engine, 4, "=B:B*1+1", true);
    auto copied = calvix::engine::run_command(engine, "edit.copy", {{"range", "E1:E1048576"}});
    if (!copied) state.SkipWithError("copy failed");
    const bool values = state.range(0) == 1;
    const std::int64_t start = settled_heap();
    calvix::bench::reset_peak_heap_bytes();
    std::uint32_t col = 6;
    for (auto _ : state) {
        const std::string at = calvix::column_letters(col++) + "1";
        auto pasted = values ? calvix::engine::run_command(engine, "edit.pasteSpecial",
                                                           {{"at", at}, {"what", "values"}})
                             : calvix::engine::run_command(engine, "edit.paste", {{"at", at}});
        if (!pasted) state.SkipWithError(pasted.error().text().c_str());
    }
    report_heap(state, engine, start, col - 6, "heap_bytes_per_paste");
}
BENCHMARK(BM_PasteWholeColumnArray)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same million values as the paste of values above (2 to 11, then 1)
// made by a fill: G1:G10 typed, G11 = 1 filled down the column. What a
// paste of them should cost.
void BM_FillWholeColumnValues(benchmark::State& state) {
    Engine engine;
    open_book(engine, 4, "=B:B*1+1", true);
    const std::int64_t start = settled_heap();
    calvix::bench::reset_peak_heap_bytes();
    std::uint32_t col = 6;
    for (auto _ : state) {
        const std::string letters = calvix::column_letters(col++);
        state.PauseTiming();
        for (int r = 1; r <= 11; ++r)
            (void)calvix::engine::run_command(engine, "cell.set",
                                              {{"cell", letters + std::to_string(r)},
                                               {"input", std::to_string(r < 11 ? r + 1 : 1)}});
        state.ResumeTiming();
        auto filled = calvix::engine::run_command(
            engine, "edit.fillDown", {{"range", letters + "11:" + letters + "1048576"}});
        if (!filled) state.SkipWithError(filled.error().text().c_str());
    }
    report_heap(state, engine, start, col - 6, "heap_bytes_per_fill");
}
BENCHMARK(BM_FillWholeColumnValues)->Unit(benchmark::kMillisecond)->Iterations(5);

// =A:A*2 spilled from C1; column C copied with both flavours the system
// clipboard takes, pasted at E1 with them, as the interface does, and the
// paste undone.
void BM_CopyPasteUndoWholeColumnSpill(benchmark::State& state) {
    Engine engine;
    open_book(engine, 2, "=A:A*2", false);
    double copy_ms = 0, paste_ms = 0, undo_ms = 0;
    std::size_t text_bytes = 0, html_bytes = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        auto copied =
            calvix::engine::run_command(engine, "edit.copy", {{"range", "C:C"}, {"html", true}});
        copy_ms += ms_since(t);
        if (!copied) {
            state.SkipWithError("copy failed");
            break;
        }
        text_bytes = (*copied)["text"].get_ref<const std::string&>().size();
        // The HTML flavour is left out for a copy of this size.
        const bool html = copied->contains("html") && (*copied)["html"].is_string();
        html_bytes = html ? (*copied)["html"].get_ref<const std::string&>().size() : 0;
        Json params = {{"at", "E1"}, {"text", (*copied)["text"]}};
        if (html) params["html"] = (*copied)["html"];
        t = std::chrono::steady_clock::now();
        auto pasted = calvix::engine::run_command(engine, "edit.paste", params);
        paste_ms += ms_since(t);
        if (!pasted) state.SkipWithError(pasted.error().text().c_str());
        t = std::chrono::steady_clock::now();
        auto undone = calvix::engine::run_command(engine, "edit.undo", Json::object());
        undo_ms += ms_since(t);
        if (!undone) state.SkipWithError("undo failed");
    }
    const auto n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["copy_ms"] = copy_ms / n;
    state.counters["paste_ms"] = paste_ms / n;
    state.counters["undo_ms"] = undo_ms / n;
    state.counters["text_bytes"] = static_cast<double>(text_bytes);
    state.counters["html_bytes"] = static_cast<double>(html_bytes);
}
BENCHMARK(BM_CopyPasteUndoWholeColumnSpill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
