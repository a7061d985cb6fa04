// bench/engine_files_bench.cpp — the file commands' throughput: a sheet of a
// million cells encoded as CSV and saved as a web page, the JSON workbook of
// the JSON benchmarks saved by "file.save" and opened along the open path,
// and the workbook of the xlsx writing benchmark saved by "file.save" as an
// xlsx package, in a folder on tmpfs (CALVIX_BENCH_DIR, default /dev/shm).
//
// The open's row-height pass and recalculation are timed apart
// (row_heights_ms, recalc_ms); a save's flushing to disk is fsync_ms, and
// its encoding and its writing of the bytes are timed alone after the runs
// (encode_ms, write_ms). The save streams the encoder's pieces into the
// file, so it takes about the longer of the two, not their sum.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/json_bench_workbook.h"
#include "bench/values_workbook.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/atomic_write.h"
#include "engine/files/delimited_writer.h"
#include "engine/files/read_file.h"
#include "engine/files/workbook_encoding.h"
#include "engine/files/workbook_loading.h"
#include "engine/json_format/workbook_file.h"
#include "formats/xlsx/write/register_xlsx_files.h"

namespace {

using calvix::Value;
using calvix::model::Cell;
using calvix::model::Workbook;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRows = 100'000;
constexpr std::uint32_t kCols = 10;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string bench_path(std::string_view name) {
    const char* dir = std::getenv("CALVIX_BENCH_DIR");
    std::filesystem::path folder = dir && *dir ? dir : "/dev/shm";
    return (folder /
            (std::string("tessary-bench-") + std::to_string(::getpid()) + "-" + std::string(name)))
        .string();
}

// Whole numbers, two-place decimals and short texts; a few columns carry a
// number format, the rest are General.
Workbook csv_workbook() {
    Workbook book;
    const std::uint32_t two = book.styles.write().with_num_fmt_text(0, "0.00");
    const std::uint32_t thousands = book.styles.write().with_num_fmt_text(0, "#,##0");
    static const char* const kWords[] = {"north", "south", "east, west", "Q1", "total", "x"};
    calvix::model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t row = 0; row < kRows; ++row) {
        for (std::uint32_t col = 0; col < kCols; ++col) {
            Cell cell;
            switch (col % 3) {
                case 0:
                    cell.value = Value::number(static_cast<double>(row * 7 + col));
                    cell.style = col == 9 ? thousands : 0;
                    break;
                case 1:
                    cell.value = Value::number(static_cast<double>(row % 10'000) + 0.25 * col);
                    cell.style = col == 4 ? two : 0;
                    break;
                default:
                    cell.value = Value::text_from_str(kWords[(row + col) % 6]);
            }
            if (!sheet.set_cell(row, col, std::move(cell))) std::abort();
        }
    }
    return book;
}

void BM_SaveCsv(benchmark::State& state) {
    const Workbook book = csv_workbook();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = calvix::engine::sheet_to_delimited(book, book.sheet(0), 0);
        if (!text) {
            state.SkipWithError(text.error().c_str());
            return;
        }
        bytes = text->size();
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kRows} * kCols);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// "file.save" of `book` to `name` in the bench folder, with the parts timed
// alone as counters.
void time_save(benchmark::State& state, Workbook book, std::string_view name, std::int64_t cells) {
    calvix::engine::Engine engine;
    engine.add_document(calvix::engine::Document(std::move(book), "Bench", std::nullopt, false));
    const std::string path = bench_path(name);
    for (auto _ : state) {
        auto saved = calvix::engine::run_command(engine, "file.save", {{"path", path}});
        if (!saved) {
            state.SkipWithError(saved.error().text().c_str());
            return;
        }
    }
    // The parts alone: encoding the bytes in memory, and writing the same
    // bytes over the file (the flush among it).
    constexpr int kParts = 3;
    double encode = 0;
    for (int i = 0; i < kParts; ++i) {
        const auto start = Clock::now();
        auto text = calvix::engine::encode_workbook_for_path(
            engine.documents[engine.active_doc].workbook(), path);
        encode += ms(Clock::now() - start);
        benchmark::DoNotOptimize(text);
    }
    const std::string bytes = calvix::engine::read_file_checked(path).value_or("");
    double fsync = 0;
    double write = 0;
    for (int i = 0; i < kParts; ++i) {
        const auto start = Clock::now();
        if (auto w = calvix::engine::write_file_atomically(path, bytes)) fsync += w->fsync_ms;
        write += ms(Clock::now() - start);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * cells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["fsync_ms"] = fsync / kParts;
    state.counters["encode_ms"] = encode / kParts;
    state.counters["write_ms"] = write / kParts;
}

void BM_SaveJsonFile(benchmark::State& state) {
    time_save(state, calvix::bench::make_workbook(), "save.json", calvix::bench::kCells);
}
BENCHMARK(BM_SaveJsonFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The million cells of the CSV benchmark saved as a web page: the page is
// written into its file as it is made.
void BM_SaveHtmlFile(benchmark::State& state) {
    time_save(state, csv_workbook(), "page.html", std::int64_t{kRows} * kCols);
}
BENCHMARK(BM_SaveHtmlFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveXlsxFile(benchmark::State& state) {
    calvix::xlsx::register_xlsx_files();
    // The workbook of BM_XlsxWrite.
    time_save(state, calvix::bench::values_workbook(), "save.xlsx",
              std::int64_t{calvix::bench::kValueRows} * calvix::bench::kValueCols);
}
BENCHMARK(BM_SaveXlsxFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenJsonFile(benchmark::State& state) {
    const std::string path = bench_path("open.json");
    {
        auto text = calvix::engine::workbook_to_json(calvix::bench::make_workbook());
        if (!text || !calvix::engine::write_file_atomically(path, text->joined())) {
            state.SkipWithError("could not write the workbook");
            return;
        }
    }
    double heights = 0;
    double recalc = 0;
    double read = 0;
    double load = 0;
    for (auto _ : state) {
        const auto read_start = Clock::now();
        auto bytes = calvix::engine::read_file_checked(path);
        read += ms(Clock::now() - read_start);
        if (!bytes) {
            state.SkipWithError(bytes.error().c_str());
            return;
        }
        const auto load_start = Clock::now();
        auto loaded =
            calvix::engine::load_workbook_bytes(path, calvix::engine::SniffedBytes(*bytes), false);
        load += ms(Clock::now() - load_start);
        if (!loaded) {
            state.SkipWithError(loaded.error().c_str());
            return;
        }
        const auto fit_start = Clock::now();
        calvix::engine::fit_loaded_row_heights(loaded->workbook);
        heights += ms(Clock::now() - fit_start);
        const auto recalc_start = Clock::now();
        calvix::engine::Document doc(std::move(loaded->workbook), "open.json", path, false);
        recalc += ms(Clock::now() - recalc_start);
        benchmark::DoNotOptimize(doc);
    }
    std::filesystem::remove(path);
    const double n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * calvix::bench::kCells);
    state.counters["row_heights_ms"] = heights / n;
    state.counters["recalc_ms"] = recalc / n;
    state.counters["read_ms"] = read / n;
    state.counters["load_ms"] = load / n;
}
BENCHMARK(BM_OpenJsonFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
