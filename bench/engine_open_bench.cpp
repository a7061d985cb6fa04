// bench/engine_open_bench.cpp — opening generated xlsx files the way
// "file.open" opens them (read, load, row heights, the first recalculation),
// from a folder on tmpfs (CALVIX_BENCH_DIR, default /dev/shm): ten million
// values, a chain of a million formulas, 500,000 formulas of five kinds
// over 100,000 rows, and the shapes scripts/peers.sh compares with other
// programs (the neighbour grid, the fan-out, the wrapped texts). Items are
// cells, except in the grid of five kinds (formula cells); the packages
// carry no cached values, so every formula is computed on opening.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "core/background_release.h"
#include "core/cell_ref.h"
#include "core/limits.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/read_file.h"
#include "engine/files/workbook_loading.h"
#include "formats/xlsx/tests/package_builder.h"
#include "formats/xlsx/write/register_xlsx_files.h"
#include "formats/xlsx/write/xlsx_package_writer.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using Json = nlohmann::json;

std::string bench_path(std::string_view name) {
    const char* dir = std::getenv("CALVIX_BENCH_DIR");
    const std::filesystem::path folder = dir && *dir ? dir : "/dev/shm";
    return (folder / ("tessary-open-" + std::to_string(::getpid()) + "-" + std::string(name)))
        .string();
}

// A figure of /proc/self/status in bytes (VmRSS, VmHWM), 0 when unknown.
double status_bytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream in(line.substr(key.size() + 1));
            double kb = 0;
            in >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

// The package of one sheet with the rows (the <row> elements) and shared
// strings that `make` gives, written once per program run to the file of
// `name`, whose path it answers. A child process builds it: freed, the
// generator's hundreds of megabytes would stay resident in this process,
// and an opening that reused them would seem to need less memory than it
// does (peak_bytes_per_cell counts what the process holds above its start).
// `make` answers the rows and the shared strings, or the parts whole.
template <class Make>
std::string write_package(std::string_view name, Make make) {
    const std::string path = bench_path(name);
    const pid_t child = ::fork();
    if (child == 0) {
        xlsx::testing::PackageParts def;
        if constexpr (std::is_same_v<decltype(make()), xlsx::testing::PackageParts>) {
            def = make();
        } else {
            const auto [rows, shared_strings] = make();
            def.shared_strings = shared_strings;
            def.sheets = {{"Sheet1", xlsx::testing::worksheet_xml(rows)}};
        }
        std::ofstream out(path, std::ios::binary);
        out << xlsx::testing::build_package(def);
        ::_exit(out.flush() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        std::filesystem::remove(path);  // the opening then fails, and says so
    return path;
}

// 1,000,000 rows of ten cells: four columns of numbers (whole and
// decimal), two of texts from 1,000 distinct, two from 10 and two of texts
// all distinct.
const std::string& values_file() {
    static const std::string path = write_package("values.xlsx", [] {
        constexpr std::uint32_t kRows = 1'000'000;
        std::string sst = "<sst>";
        // 0..999: the thousand, 1000..1009: the ten, then one per row twice.
        for (std::uint32_t i = 0; i < 1000; ++i)
            sst += "<si><t>item " + std::to_string(i) + "</t></si>";
        for (std::uint32_t i = 0; i < 10; ++i)
            sst += "<si><t>Region " + std::to_string(i) + "</t></si>";
        for (std::uint32_t i = 0; i < 2 * kRows; ++i)
            sst += "<si><t>id-" + std::to_string(i) + "</t></si>";
        sst += "</sst>";
        std::string data;
        data.reserve(std::size_t{kRows} * 150);
        for (std::uint32_t r = 1; r <= kRows; ++r) {
            data += "<row r=\"" + std::to_string(r) + "\">";
            data += "<c><v>" + std::to_string(r) + "</v></c>";
            data += "<c><v>" + std::to_string(r % 977) + ".5</v></c>";
            data += "<c><v>" + std::to_string(r * 3) + "</v></c>";
            data += "<c><v>0." + std::to_string(r % 9973) + "</v></c>";
            for (const std::uint32_t s :
                 {r % 1000, (r * 7) % 1000, 1000 + r % 10, 1000 + (r / 3) % 10, 1010 + 2 * (r - 1),
                  1011 + 2 * (r - 1)})
                data += "<c t=\"s\"><v>" + std::to_string(s) + "</v></c>";
            data += "</row>";
        }
        return std::pair{std::move(data), std::move(sst)};
    });
    return path;
}

// A1 = 1, then A{r} = A{r-1}+1 down to row 1,000,000.
const std::string& chain_file() {
    static const std::string path = write_package("chain.xlsx", [] {
        constexpr std::uint32_t kRows = 1'000'000;
        std::string data = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
        data.reserve(std::size_t{kRows} * 56);
        for (std::uint32_t r = 2; r <= kRows; ++r) {
            const std::string n = std::to_string(r);
            data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><f>A" + std::to_string(r - 1) +
                    "+1</f></c></row>";
        }
        return std::pair{std::move(data), std::string()};
    });
    return path;
}

// 100,000 rows: three inputs, then five formulas a row (arithmetic, a sum
// over the row, a condition, a rounding and a text join).
const std::string& grid_file() {
    static const std::string path = write_package("grid.xlsx", [] {
        constexpr std::uint32_t kRows = 100'000;
        std::string data;
        data.reserve(std::size_t{kRows} * 320);
        for (std::uint32_t r = 1; r <= kRows; ++r) {
            const std::string n = std::to_string(r);
            data += "<row r=\"" + n + "\">";
            data += "<c r=\"A" + n + "\"><v>" + std::to_string(r % 1000) + "</v></c>";
            data += "<c r=\"B" + n + "\"><v>" + std::to_string((r * 7) % 500) + ".25</v></c>";
            data += "<c r=\"C" + n + "\"><v>" + std::to_string(r % 13) + "</v></c>";
            data += "<c r=\"D" + n + "\"><f>A" + n + "*B" + n + "+C" + n + "</f></c>";
            data += "<c r=\"E" + n + "\"><f>SUM(A" + n + ":D" + n + ")</f></c>";
            data +=
                "<c r=\"F" + n + "\"><f>IF(A" + n + "&gt;B" + n + ",A" + n + ",B" + n + ")</f></c>";
            data += "<c r=\"G" + n + "\"><f>ROUND(E" + n + "/3,2)</f></c>";
            data += "<c r=\"H" + n + "\"><f>C" + n + "&amp;\"-\"&amp;A" + n + "</f></c>";
            data += "</row>";
        }
        return std::pair{std::move(data), std::string()};
    });
    return path;
}

// 100,000 rows of the peers' grid: three inputs, then five formulas a row
// over windows of their neighbours, the row above included (SUM, a product,
// a sum over two rows, AVERAGE, MAX less MIN plus the row above).
const std::string& neighbour_grid_file() {
    static const std::string path = write_package("neighbours.xlsx", [] {
        constexpr std::uint32_t kRows = 100'000;
        std::string data;
        data.reserve(std::size_t{kRows} * 360);
        for (std::uint32_t r = 1; r <= kRows; ++r) {
            const std::string n = std::to_string(r);
            const std::string up = std::to_string(r > 1 ? r - 1 : r);
            const auto cell = [&](char col, const std::string& inner) {
                data += "<c r=\"";
                data += col;
                data += n + "\">" + inner + "</c>";
            };
            data += "<row r=\"" + n + "\">";
            cell('A', "<v>" + std::to_string(r % 7) + "</v>");
            cell('B', "<v>" + std::to_string((r * 3) % 11) + "</v>");
            cell('C', "<v>" + std::to_string(r / 2) + (r % 2 ? ".5" : "") + "</v>");
            cell('D', "<f>SUM(A" + n + ":C" + n + ")</f>");
            cell('E', "<f>D" + n + "*2-B" + n + "</f>");
            cell('F', "<f>SUM(D" + up + ":E" + n + ")/2</f>");
            cell('G', "<f>AVERAGE(A" + n + ":F" + n + ")</f>");
            cell('H',
                 r > 1 ? "<f>MAX(E" + n + ",F" + n + ")-MIN(A" + n + ":C" + n + ")+G" + up + "</f>"
                       : std::string("<f>MAX(E1,F1)-MIN(A1:C1)</f>"));
            data += "</row>";
        }
        return std::pair{std::move(data), std::string()};
    });
    return path;
}

// 1,000,000 rows of the peers' fan-out: A1 the one input, A2:A1000000
// numbers, and in B each row a formula reading A1 and its own row's A:
// 2,000,000 cells, a million readers of one cell.
const std::string& fanout_file() {
    static const std::string path = write_package("fanout.xlsx", [] {
        constexpr std::uint32_t kRows = 1'000'000;
        std::string data;
        data.reserve(std::size_t{kRows} * 72);
        for (std::uint32_t r = 1; r <= kRows; ++r) {
            const std::string n = std::to_string(r);
            data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" +
                    std::to_string(r == 1 ? 3 : r % 1000) + "</v></c><c r=\"B" + n +
                    "\"><f>$A$1*2+A" + n + "</f></c></row>";
        }
        return std::pair{std::move(data), std::string()};
    });
    return path;
}

// 5,000 rows of eleven cells of sentences 100 to 400 characters long, every
// cell wrapping its text in columns a little wider than the default, one
// row in 500 of a height the file states: the rows the opening fits hold
// 55,000 wrapped texts.
const std::string& wrapped_texts_file() {
    static const std::string path = write_package("wrapped.xlsx", [] {
        constexpr std::uint32_t kRows = 5'000;
        constexpr std::uint32_t kCols = 11;
        static constexpr std::string_view kWords[] = {
            "the",     "of",      "and",    "to",         "in",       "a",           "is",
            "that",    "for",     "it",     "as",         "was",      "with",        "be",
            "by",      "on",      "not",    "this",       "are",      "or",          "from",
            "at",      "which",   "but",    "have",       "an",       "they",        "were",
            "there",   "one",     "all",    "their",      "been",     "will",        "would",
            "more",    "when",    "can",    "who",        "what",     "about",       "than",
            "into",    "some",    "could",  "these",      "time",     "only",        "other",
            "new",     "first",   "also",   "after",      "over",     "such",        "most",
            "many",    "where",   "much",   "should",     "because",  "through",     "world",
            "between", "October", "Wales",  "measured",   "workbook", "spreadsheet", "café",
            "Zürich",  "naïve",   "(1998)", "well-known", "e.g.",     "WWII",        "13.5%"};
        std::uint64_t seed = 0x9E3779B97F4A7C15ull;
        const auto next = [&seed](std::uint32_t bound) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<std::uint32_t>((seed >> 33) % bound);
        };
        std::string sst = "<sst>";
        std::string data;
        for (std::uint32_t r = 1; r <= kRows; ++r) {
            data += "<row r=\"" + std::to_string(r) + "\"" +
                    (r % 500 == 0 ? " ht=\"30\" customHeight=\"1\">" : ">");
            for (std::uint32_t c = 0; c < kCols; ++c) {
                const std::size_t length = 100 + next(301);
                std::string text;
                while (text.size() < length) {
                    if (!text.empty()) text += ' ';
                    text += kWords[next(std::size(kWords))];
                }
                text += '.';
                sst += "<si><t>" + text + "</t></si>";
                const std::uint32_t index = (r - 1) * kCols + c;
                data += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + std::to_string(r) +
                        "\" s=\"1\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
            }
            data += "</row>";
        }
        sst += "</sst>";
        xlsx::testing::PackageParts def;
        def.shared_strings = std::move(sst);
        def.styles =
            "<styleSheet xmlns=\"" + xlsx::testing::kMainNs +
            "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
            "<borders count=\"1\"><border/></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
            "borderId=\"0\"/></cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" "
            "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"0\" "
            "fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment "
            "wrapText=\"1\" vertical=\"top\"/></xf></cellXfs></styleSheet>";
        def.sheets = {{"Sheet1", "<worksheet xmlns=\"" + xlsx::testing::kMainNs +
                                     "\"><cols><col min=\"1\" max=\"11\" width=\"40\" "
                                     "customWidth=\"1\"/></cols><sheetData>" +
                                     data + "</sheetData></worksheet>"}};
        return def;
    });
    return path;
}

// 1,000 rows: numbers in A and B, and in C a formula over the whole columns
// side by side, whose rests differ (A's blank, the computed B's zeros),
// written by the program's own writer as it saves such formulas.
// A{r} = r and B{r} = 2r down to row `value_rows`, C1:C{formula_rows} each
// `text`, written by the program's own writer (its formulas dynamic).
std::string own_formula_file(const char* name, const char* text, std::uint32_t value_rows,
                             std::uint32_t formula_rows) {
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < value_rows; ++r) {
        (void)sheet.set_value(r, 0, Value::number(r + 1.0));
        (void)sheet.set_value(r, 1, Value::number(2.0 * (r + 1)));
    }
    for (std::uint32_t r = 0; r < formula_rows; ++r) {
        model::Formula f = model::Formula::from_text(text);
        f.set_dynamic(true);
        model::Cell cell;
        cell.formula = model::FormulaPtr::make(std::move(f));
        (void)sheet.set_cell(r, 2, std::move(cell));
    }
    const std::string file = bench_path(name);
    const auto written = xlsx::write_xlsx_package(book, xlsx::WorkbookFlavor::Xlsx, name);
    if (written) std::ofstream(file, std::ios::binary) << written->bytes;
    return file;
}

const std::string& hstack_rests_file() {
    static const std::string path =
        own_formula_file("hstack_rests.xlsx", "=ROWS(HSTACK($A:$A,$B:$B*1))", 1'000, 1'000);
    return path;
}

// The same cells in a plain package, as a program that marks no formula
// dynamic writes them: read as legacy formulas, $B:$B*1 is the value of the
// formula's own row, beside the whole column A.
const std::string& hstack_legacy_file() {
    static const std::string path = write_package("hstack_legacy.xlsx", [] {
        constexpr std::uint32_t kRows = 1'000;
        std::string data;
        for (std::uint32_t r = 1; r <= kRows; ++r) {
            const std::string n = std::to_string(r);
            data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"B" + n +
                    "\"><v>" + std::to_string(2 * r) + "</v></c><c r=\"C" + n +
                    "\"><f>ROWS(_xlfn.HSTACK($A:$A,$B:$B*1))</f></c></row>";
        }
        return std::pair{std::move(data), std::string()};
    });
    return path;
}

// Opens `path` through "file.open" in a fresh engine each iteration; items
// are `items` a time; with `peak`, the counter peak_bytes_per_cell is the
// highest resident memory the opening reached above what the process held
// before it, per item, rest_bytes_per_cell what the opened workbook
// still holds resident once the freed memory is trimmed, per item, and
// process_peak_mb the highest resident memory of the whole process through
// the opening (its recalculation included), in MiB as `time -v` counts it.
void time_open(benchmark::State& state, const std::string& path, std::int64_t items, bool peak,
               bool csv = false) {
    xlsx::register_xlsx_files();
    double peak_bytes = 0;
    double rest_bytes = 0;
    double process_peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The workbook of the round before (or of a repetition before) is
        // freed on the release thread: until it is, its memory counts as held
        // before this opening, which then reuses it and seems to need less.
        wait_for_background_release();
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const double before = status_bytes("VmRSS");
        state.ResumeTiming();
        {
            engine::Engine engine;
            auto opened = engine::run_command(engine, "file.open", Json{{"path", path}});
            if (!opened) {
                state.SkipWithError(opened.error().text().c_str());
                return;
            }
            const double high = status_bytes("VmHWM");
            peak_bytes = std::max(peak_bytes, high - before);
            process_peak = std::max(process_peak, high);
            state.PauseTiming();
            // What the opened workbook holds once the reading's buffers are
            // given back to the system (some go on the release thread).
            wait_for_background_release();
            malloc_trim(0);
            rest_bytes = std::max(rest_bytes, status_bytes("VmRSS") - before);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items);
    if (peak) {
        state.counters["peak_bytes_per_cell"] = peak_bytes / static_cast<double>(items);
        state.counters["rest_bytes_per_cell"] = rest_bytes / static_cast<double>(items);
        state.counters["process_peak_mb"] = process_peak / (1024.0 * 1024.0);
    }
    // Where the time goes: the steps of the same opening, one after the
    // other, once more.
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    auto start = Clock::now();
    auto bytes = engine::read_file_checked(path);
    state.counters["read_ms"] = ms(Clock::now() - start);
    if (!bytes) return;
    start = Clock::now();
    auto loaded = engine::load_workbook_bytes(path, engine::SniffedBytes(*bytes), false);
    state.counters["load_ms"] = ms(Clock::now() - start);
    if (!loaded) return;
    start = Clock::now();
    engine::fit_loaded_row_heights(loaded->workbook);
    state.counters["row_heights_ms"] = ms(Clock::now() - start);
    start = Clock::now();
    {
        engine::Document doc(std::move(loaded->workbook), "open", path, false);
        state.counters["recalc_ms"] = ms(Clock::now() - start);
    }
    if (!csv) return;
    // With `csv`, the save of the opened sheet as CSV that the peers'
    // comparison writes after the opening.
    engine::Engine engine;
    if (!engine::run_command(engine, "file.open", Json{{"path", path}})) return;
    const std::string out = bench_path("open.csv");
    start = Clock::now();
    const bool saved = engine::run_command(engine, "file.save", Json{{"path", out}}).has_value();
    if (saved) state.counters["csv_ms"] = ms(Clock::now() - start);
    std::filesystem::remove(out);
}

void BM_OpenXlsxValues(benchmark::State& state) {
    time_open(state, values_file(), 10'000'000, true);
}
BENCHMARK(BM_OpenXlsxValues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_OpenXlsxChain(benchmark::State& state) {
    time_open(state, chain_file(), 1'000'000, true);
}
BENCHMARK(BM_OpenXlsxChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenXlsxGrid(benchmark::State& state) {
    time_open(state, grid_file(), 500'000, true);
}
BENCHMARK(BM_OpenXlsxGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenWrappedTexts(benchmark::State& state) {
    time_open(state, wrapped_texts_file(), 55'000, false, true);
}
BENCHMARK(BM_OpenWrappedTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OpenXlsxNeighbourGrid(benchmark::State& state) {
    time_open(state, neighbour_grid_file(), 800'000, false, true);
}
BENCHMARK(BM_OpenXlsxNeighbourGrid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenXlsxFanout(benchmark::State& state) {
    time_open(state, fanout_file(), 2'000'000, false, true);
}
BENCHMARK(BM_OpenXlsxFanout)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// 1,000,000 array formulas of "1", a thousand rows of a thousand: argument
// 0, the i-th over XFD{2+2i}:XFD{1048575-2i}, ranges of the sheet's last
// column nested one inside the one before (and past the middle row, refs
// upside down or off the grid); 1, over ranges of random tops and heights
// in random columns, each at least half the sheet tall. No cell lies inside
// one of them unless it holds a formula, so the index of array ranges is
// built and never asked about.
const std::string& tall_arrays_file(bool random) {
    const auto make = [random] {
        constexpr std::uint32_t kRows = 1'000;
        constexpr std::uint32_t kCols = 1'000;
        std::mt19937 draw(20270104);
        std::string data;
        data.reserve(std::size_t{kRows} * kCols * 48);
        for (std::uint32_t r = 0; r < kRows; ++r) {
            data += "<row r=\"" + std::to_string(r + 1) + "\">";
            for (std::uint32_t c = 0; c < kCols; ++c) {
                std::string ref;
                if (random) {
                    const std::uint32_t top = 1 + draw() % (1u << 19);
                    const std::uint32_t bottom = top + (1u << 19) - 1 + draw() % (1u << 19);
                    const std::string col = column_letters(draw() % kMaxCols);
                    ref = col + std::to_string(top) + ":" + col + std::to_string(bottom);
                } else {
                    const std::int64_t i = std::int64_t{r} * kCols + c;
                    ref = "XFD" + std::to_string(2 + 2 * i) + ":XFD" +
                          std::to_string(1'048'575 - 2 * i);
                }
                data += "<c><f t=\"array\" ref=\"" + ref + "\">1</f></c>";
            }
            data += "</row>";
        }
        return std::pair{std::move(data), std::string()};
    };
    if (random) {
        static const std::string spread = write_package("random_tall_arrays.xlsx", make);
        return spread;
    }
    static const std::string nested = write_package("tall_arrays.xlsx", make);
    return nested;
}

void BM_OpenXlsxTallArrays(benchmark::State& state) {
    time_open(state, tall_arrays_file(state.range(0) == 1), 1'000'000, true);
}
BENCHMARK(BM_OpenXlsxTallArrays)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// An edit of a cell none of them reads, on the same file opened: it costs
// what it changes, not the million arrays (none of them is evaluated again,
// the ones the bound refused included). Argument as above.
void BM_EditBesideTallArrays(benchmark::State& state) {
    xlsx::register_xlsx_files();
    engine::Engine engine;
    const std::string& path = tall_arrays_file(state.range(0) == 1);
    if (auto opened = engine::run_command(engine, "file.open", Json{{"path", path}}); !opened) {
        state.SkipWithError(opened.error().text().c_str());
        return;
    }
    // Right of the thousand columns the formulas and their blocks take, and
    // more than 64 columns right of them (a cell that near a #SPILL! sends
    // it back: it may be what blocks it).
    double input = 0;
    for (auto _ : state) {
        auto r =
            engine::run_command(engine, "cell.set", Json{{"cell", "BZZ7"}, {"input", ++input}});
        if (!r) {
            state.SkipWithError(r.error().text().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditBesideTallArrays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument 0: the program's own file; 1: the plain package.
void BM_OpenXlsxHstackRests(benchmark::State& state) {
    time_open(state, state.range(0) == 0 ? hstack_rests_file() : hstack_legacy_file(), 1'000,
              false);
}
BENCHMARK(BM_OpenXlsxHstackRests)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
// 200 sums of a stack of two whole columns whose rests differ beside
// A1:B10: argument 0 SUM(VSTACK($A:$A*1,$B:$B+1)), 1 SUM(VSTACK($A:$A,$B:$B*1)).
void BM_OpenXlsxVstackRests(benchmark::State& state) {
    static const std::string both =
        own_formula_file("vstack_rests.xlsx", "=SUM(VSTACK($A:$A*1,$B:$B+1))", 10, 200);
    static const std::string range =
        own_formula_file("vstack_range.xlsx", "=SUM(VSTACK($A:$A,$B:$B*1))", 10, 200);
    time_open(state, state.range(0) == 0 ? both : range, 200, false);
}
BENCHMARK(BM_OpenXlsxVstackRests)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* name :
         {"values.xlsx", "chain.xlsx", "grid.xlsx", "neighbours.xlsx", "fanout.xlsx",
          "wrapped.xlsx", "hstack_rests.xlsx", "hstack_legacy.xlsx", "vstack_rests.xlsx",
          "vstack_range.xlsx", "tall_arrays.xlsx", "random_tall_arrays.xlsx"})
        std::filesystem::remove(bench_path(name));
    return 0;
}
