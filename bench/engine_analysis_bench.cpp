// bench/engine_analysis_bench.cpp — Data Analysis tools through run_command
// on sheets of generated numbers, the report written below and right of an
// output cell: a regression of 62,500 rows on 16 X columns with residuals,
// descriptive statistics of 1,000,000 numbers in 10 columns (items: input
// cells), and the correlation matrix of 256 variables of 3,906 rows.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/cell_ref.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "model/workbook.h"

namespace {

using namespace calvix;
using Json = nlohmann::json;

// `cols` columns of `rows` numbers from column 0; column 0 depends on the
// others linearly with noise, so a regression of it is well posed.
model::Workbook number_book(std::uint32_t rows, std::uint32_t cols) {
    model::Workbook book;
    model::Sheet& s = book.sheet_mut(0);
    std::mt19937_64 rng(7);
    std::normal_distribution<double> normal(0.0, 1.0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        double y = normal(rng);
        for (std::uint32_t c = 1; c < cols; ++c) {
            const double x = normal(rng) + c;
            y += 0.1 * c * x;
            (void)s.set_value(r, c, Value::number(x));
        }
        (void)s.set_value(r, 0, Value::number(y));
    }
    return book;
}

std::string cell(std::uint32_t row, std::uint32_t col) {
    return CellRef{row, col}.to_a1();
}

// Runs the command on a fresh copy of `book` in every iteration.
void run_tool(benchmark::State& state, model::Workbook book, const Json& params,
              std::int64_t items) {
    engine::Engine engine;
    engine.add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
    engine::Document& doc = engine.documents[engine.active_doc];
    const engine::WorkbookPtr start = doc.workbook_ptr();
    for (auto _ : state) {
        state.PauseTiming();
        doc.set_workbook(start);
        doc.undo.clear();
        state.ResumeTiming();
        auto r = engine::run_command(engine, "data.analysisToolPak", params);
        if (!r) state.SkipWithError(r.error().text().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * items);
}

void BM_ToolPakRegression(benchmark::State& state) {
    constexpr std::uint32_t kRows = 62'500;
    run_tool(state, number_book(kRows, 17),
             Json{{"tool", "regression"},
                  {"inputY", "A1:" + cell(kRows - 1, 0)},
                  {"inputX", "B1:" + cell(kRows - 1, 16)},
                  {"residuals", true},
                  {"output", "T1"}},
             kRows);
}
BENCHMARK(BM_ToolPakRegression)->Unit(benchmark::kMillisecond);

void BM_ToolPakDescriptive(benchmark::State& state) {
    constexpr std::uint32_t kRows = 100'000;
    run_tool(state, number_book(kRows, 10),
             Json{{"tool", "descriptive"},
                  {"range", "A1:" + cell(kRows - 1, 9)},
                  {"kthLargest", 3},
                  {"kthSmallest", 3},
                  {"output", "M1"}},
             std::int64_t{kRows} * 10);
}
BENCHMARK(BM_ToolPakDescriptive)->Unit(benchmark::kMillisecond);

void BM_ToolPakCorrelation(benchmark::State& state) {
    constexpr std::uint32_t kRows = 3'906;
    constexpr std::uint32_t kVars = 256;
    run_tool(state, number_book(kRows, kVars),
             Json{{"tool", "correlation"},
                  {"range", "A1:" + cell(kRows - 1, kVars - 1)},
                  {"output", "JA1"}},
             std::int64_t{kRows} * kVars);
}
BENCHMARK(BM_ToolPakCorrelation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
