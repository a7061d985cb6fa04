// bench/engine_format_bench.cpp — the formatting commands through run_command:
// bold on whole columns of numbers (commit and row heights included, with
// the heap the undo entry keeps), a fill colour cell by cell over an empty
// sheet (the heap per style-only cell), hiding and showing every row, one
// row's height after that, and AutoFit over a million numbers and texts with
// the estimate and with a measurer.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/glibc_heap.h"
#include "bench/live_heap.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// The heap in use, at the allocator: cell bands are not all made by
// operator new, so the count of bench/live_heap.h alone would miss them.
std::int64_t heap_bytes() {
    return static_cast<std::int64_t>(mallinfo2().uordblks + mallinfo2().hblkhd);
}

void run(Engine& engine, benchmark::State& state, std::string_view id, Json params) {
    auto r = run_command(engine, id, std::move(params));
    if (!r) state.SkipWithError(r.error().text().c_str());
}

// rows × cols numbers from A1, in a new engine's only document.
std::unique_ptr<Engine> numbers(std::uint32_t rows, std::uint32_t cols) {
    auto engine = std::make_unique<Engine>();
    model::Workbook wb;
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c)
            (void)sheet.set_value(r, c, Value::number(r * 10.0 + c));
    engine->add_document(Document(std::move(wb), "Book1", std::nullopt, false));
    return engine;
}

void BM_BoldColumns(benchmark::State& state) {
    auto engine = numbers(100'000, 10);
    bool on = true;
    for (auto _ : state) {
        run(*engine, state, "home.bold", Json{{"range", "A:J"}, {"on", on}});
        on = !on;
    }
    // The heap the last undo entry keeps alive: the version before the edit.
    Document& doc = engine->documents[0];
    const std::int64_t with_entry = heap_bytes();
    doc.undo.truncate(doc.undo.size() - 1);
    if (bench::glibc_serves_malloc())
        state.counters["undo_entry_bytes"] = static_cast<double>(with_entry - heap_bytes());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_BoldColumns)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_FillCellByCell(benchmark::State& state) {
    double per_cell = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        new_blank_workbook(*engine);
        const std::int64_t before = heap_bytes();
        state.ResumeTiming();
        run(*engine, state, "home.fillColor", Json{{"range", "A1:D1000000"}, {"color", "#FFFF00"}});
        state.PauseTiming();
        // The heap the cells hold, less the undo entry's share (the workbook
        // before the edit held no cells).
        // The first run counts: later ones reuse the leaf buffers the first
        // one gave back (model/cells/leaf_buffers.h).
        per_cell = std::max(per_cell, static_cast<double>(heap_bytes() - before) / 4'000'000);
        engine.reset();
        state.ResumeTiming();
    }
    if (bench::glibc_serves_malloc()) state.counters["bytes_per_style_cell"] = per_cell;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4'000'000);
}
BENCHMARK(BM_FillCellByCell)->Unit(benchmark::kMillisecond)->Iterations(2);

// Bytes per stored number on the same heap count, for comparison.
void BM_StoredNumberBytes(benchmark::State& state) {
    double per_cell = 0;
    for (auto _ : state) {
        const std::int64_t before = heap_bytes();
        auto engine = numbers(1'000'000, 4);
        per_cell = std::max(per_cell, static_cast<double>(heap_bytes() - before) / 4'000'000);
    }
    if (bench::glibc_serves_malloc()) state.counters["bytes_per_number_cell"] = per_cell;
}
BENCHMARK(BM_StoredNumberBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HideAllRows(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    new_blank_workbook(*engine);
    std::int64_t map_bytes = 0;
    for (auto _ : state) {
        const std::int64_t before = heap_bytes();
        run(*engine, state, "home.hideRows", Json{{"rows", "1:1048576"}});
        map_bytes = heap_bytes() - before;
        run(*engine, state, "home.unhideRows", Json{{"rows", "1:1048576"}});
    }
    if (bench::glibc_serves_malloc())
        state.counters["row_map_bytes"] = static_cast<double>(map_bytes);
}
BENCHMARK(BM_HideAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowEditAfterHide(benchmark::State& state) {
    auto engine = std::make_unique<Engine>();
    new_blank_workbook(*engine);
    run(*engine, state, "home.hideRows", Json{{"rows", "1:1048576"}});
    double h = 20;
    for (auto _ : state) {
        run(*engine, state, "home.rowHeight", Json{{"rows", "500000"}, {"height", h}});
        h = h == 20 ? 21 : 20;
    }
}
BENCHMARK(BM_RowEditAfterHide)->Unit(benchmark::kMillisecond)->Iterations(5);

// A:J over 100,000 rows: numbers and texts under 16 formats.
std::unique_ptr<Engine> autofit_sheet() {
    auto engine = std::make_unique<Engine>();
    model::Workbook wb;
    model::StyleTable& styles = wb.styles.write();
    std::uint32_t ids[16];
    for (int i = 0; i < 16; ++i) {
        model::Style s;
        s.num_fmt = model::SharedText("0." + std::string(static_cast<std::size_t>(i % 8), '0') +
                                      (i >= 8 ? "%" : ""));
        s.font.bold = i % 3 == 0;
        ids[i] = styles.intern(s);
    }
    model::Sheet& sheet = wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 100'000; ++r)
        for (std::uint32_t c = 0; c < 10; ++c) {
            model::Cell cell;
            cell.value = c % 2 ? Value::number(r * 1.25 + c)
                               : Value::text_from_string("item " + std::to_string(r % 5000));
            cell.style = ids[(r + c) % 16];
            (void)sheet.set_cell(r, c, std::move(cell));
        }
    engine->add_document(Document(std::move(wb), "Book1", std::nullopt, false));
    return engine;
}

void BM_AutofitColumns(benchmark::State& state) {
    auto engine = autofit_sheet();
    if (state.range(0))
        engine->text_measurer = std::make_shared<const TextMeasurer>(
            [](std::string_view text, const model::Style&, bool) {
                return static_cast<float>(text.size()) * 7.0f;
            });
    for (auto _ : state) run(*engine, state, "home.autofitColumnWidth", Json{{"cols", "A:J"}});
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1'000'000);
}
BENCHMARK(BM_AutofitColumns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
