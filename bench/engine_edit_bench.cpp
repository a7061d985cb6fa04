// bench/engine_edit_bench.cpp — the editing commands through run_command on a
// sheet of N formulas =A{r}*2 in column B: "cell.set" of a number (commit,
// recalculation, undo and journal entries), undo and redo of a one-cell edit
// (a version swap and the dependency index following it), the first edit
// after "file.open" of such a sheet (and a second one made with the caches
// emptied), and "range.fill" of a relative formula
// over a million cells with its recalculation.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/engine_workbooks.h"
#include "core/background_release.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "formats/xlsx/write/register_xlsx_files.h"

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

void open_column(Engine& engine, std::uint32_t rows) {
    engine.add_document(Document(formula_column(rows), "Book1", std::nullopt, false));
}

// "cell.set" of a number into column A, a row scattered over the sheet each
// time.
void time_cell_sets(benchmark::State& state, Engine& engine, std::uint32_t rows) {
    std::uint64_t i = 0;
    for (auto _ : state) {
        const std::uint32_t row = static_cast<std::uint32_t>((i * 7919) % rows);
        auto r = run_command(
            engine, "cell.set",
            Json{{"cell", "A" + std::to_string(row + 1)}, {"input", static_cast<double>(i)}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        ++i;
    }
}

void BM_RunCommandSetCell(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    Engine engine;
    open_column(engine, rows);
    time_cell_sets(state, engine, rows);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RunCommandSetCell)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The fan-out workbook of `rows` rows saved as an xlsx file, removed with
// the object.
class SavedColumn {
  public:
    explicit SavedColumn(std::uint32_t rows) {
        const char* dir = std::getenv("CALVIX_BENCH_DIR");
        const std::filesystem::path folder = dir && *dir ? dir : "/dev/shm";
        path_ = (folder / ("tessary-edit-" + std::to_string(::getpid()) + ".xlsx")).string();
        xlsx::register_xlsx_files();
        Engine writer;
        open_column(writer, rows);
        if (auto saved = run_command(writer, "file.save", Json{{"path", path_}}); !saved)
            error_ = saved.error().text();
    }
    ~SavedColumn() { std::filesystem::remove(path_); }
    SavedColumn(const SavedColumn&) = delete;
    SavedColumn& operator=(const SavedColumn&) = delete;

    const std::string& path() const { return path_; }
    // Why the file could not be written, empty when it was.
    const std::string& error() const { return error_; }

  private:
    std::string path_;
    std::string error_;
};

// The page faults this thread has taken so far that needed no reading.
long minor_faults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// "file.open" of the saved workbook into `engine`; false (the benchmark
// skipped) when it fails.
bool open_saved(benchmark::State& state, const SavedColumn& file, Engine& engine) {
    if (!file.error().empty()) {
        state.SkipWithError(file.error().c_str());
        return false;
    }
    // A workbook let go before (the one saved, or an earlier round's), and
    // what the opening itself lets go of, are freed on the release thread:
    // waited for before and after, so that freeing them does not share the
    // core or the allocator with what is timed after the open (on a machine
    // of one core, or with the benchmark pinned to one). A person's first
    // edit comes long after that thread is done.
    wait_for_background_release();
    if (auto opened = run_command(engine, "file.open", Json{{"path", file.path()}}); !opened) {
        state.SkipWithError(opened.error().text().c_str());
        return false;
    }
    wait_for_background_release();
    return true;
}

// The same edit on a workbook that came in through "file.open" of an xlsx
// file, as a user's does: one input, its one dependent, on sheets of 10,000
// to 1,000,000 rows. The edit's cost should not grow with the sheet.
void BM_RunCommandSetCellOpened(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const SavedColumn file(rows);
    Engine engine;
    if (!open_saved(state, file, engine)) return;
    time_cell_sets(state, engine, rows);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RunCommandSetCellOpened)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// "cell.set" of `edit` on `engine`, its own time taken around it as the
// iteration's; the timer runs when called and is paused on return.
void time_one_edit(benchmark::State& state, Engine& engine, const Json& edit) {
    const auto start = std::chrono::steady_clock::now();
    auto r = run_command(engine, "cell.set", edit);
    const auto end = std::chrono::steady_clock::now();
    state.PauseTiming();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (!r) state.SkipWithError(r.error().text().c_str());
}

// Only the first edit after "file.open", whose full recalculation left the
// index as a fresh workbook has it: that edit should do what later ones do,
// nothing in the size of the sheet. Target: at most 50 us at 1,000,000 rows,
// and at most twice the figure at 10,000. The time is the edit's own, taken
// around it: the real time between pausing and resuming the timer also
// counted several microseconds of the timer's own clock reads, and at the
// larger sizes up to milliseconds an edit of about a hundred never took.
// The counter faults is the page faults an edit takes.
void BM_FirstEditAfterOpen(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const SavedColumn file(rows);
    const Json edit{{"cell", "A" + std::to_string(rows / 2 + 1)}, {"input", -1.0}};
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        if (!open_saved(state, file, *engine)) return;
        const long faults_before = minor_faults();
        state.ResumeTiming();
        time_one_edit(state, *engine, edit);
        faults += minor_faults() - faults_before;
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstEditAfterOpen)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Writes and reads 64 MB, twice any last-level cache this runs on, so that
// what the edits before left in the caches is gone. Answers a sum of what
// it read, so that the stream is not left out.
std::uint64_t stream_through_caches() {
    static std::vector<std::uint64_t> block(std::size_t{64} << 17);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = block[i] * 3 + i;
    for (const std::uint64_t w : block) sum += w;
    return sum;
}

// A second edit after "file.open", made once 64 MB have passed through the
// caches since the first: set against BM_FirstEditAfterOpen, how much of the
// first edit's time is the caches left cold by the open (and by the first
// use of the edit's code and tables), and how much is the sheet itself.
void BM_SecondEditColdCaches(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const SavedColumn file(rows);
    const Json first{{"cell", "A" + std::to_string(rows / 2 + 1)}, {"input", -1.0}};
    const Json second{{"cell", "A" + std::to_string(rows / 4 + 1)}, {"input", -2.0}};
    std::uint64_t streamed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        if (!open_saved(state, file, *engine)) return;
        if (auto r = run_command(*engine, "cell.set", first); !r) {
            state.SkipWithError(r.error().text().c_str());
            return;
        }
        streamed += stream_through_caches();
        state.ResumeTiming();
        time_one_edit(state, *engine, second);
        engine.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(streamed);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SecondEditColdCaches)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    Engine engine;
    open_column(engine, rows);
    if (!run_command(engine, "cell.set",
                     Json{{"cell", "A" + std::to_string(rows / 2)}, {"input", 7}}))
        state.SkipWithError("cell.set failed");
    for (auto _ : state) {
        auto u = run_command(engine, "edit.undo", Json::object());
        auto r = run_command(engine, "edit.redo", Json::object());
        if (!u || !r) state.SkipWithError("undo or redo failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_UndoRedo)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void BM_RangeFill(benchmark::State& state) {
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const std::string range = "A1:A" + std::to_string(rows);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        new_blank_workbook(*engine);
        state.ResumeTiming();
        auto r = run_command(*engine, "range.fill", Json{{"range", range}, {"input", "=B1*2"}});
        if (!r) state.SkipWithError(r.error().text().c_str());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
}
BENCHMARK(BM_RangeFill)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace calvix::engine

BENCHMARK_MAIN();
