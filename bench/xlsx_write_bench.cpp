// bench/xlsx_write_bench.cpp — writing a whole xlsx package to bytes in
// memory: 100,000 rows of 10 cells, numbers and texts (10,000 distinct), with
// the parts compressed by the save's compression workers. The first argument
// is the number of workers (0: the machine's default). Also the check that
// decides which plain formulas are written as one-cell array formulas.
#include <benchmark/benchmark.h>

#include <string>

#include "model/defined_name.h"
#include "model/workbook.h"
#include "xlsx/write/array_formula_check.h"
#include "xlsx/write/xlsx_package_writer.h"

namespace {

using namespace calvix;

constexpr std::uint32_t kRows = 100000;
constexpr std::uint32_t kCols = 10;
constexpr std::uint32_t kDistinctTexts = 10000;

// Even columns numbers, odd columns texts.
const model::Workbook& values_workbook() {
    static const model::Workbook book = [] {
        model::Workbook b;
        model::Sheet& sheet = b.sheet_mut(0);
        std::vector<Value> texts;
        texts.reserve(kDistinctTexts);
        for (std::uint32_t i = 0; i < kDistinctTexts; ++i)
            texts.push_back(Value::text_from_string("text " + std::to_string(i)));
        std::uint32_t next = 0;
        for (std::uint32_t r = 0; r < kRows; ++r) {
            for (std::uint32_t c = 0; c < kCols; ++c) {
                const Value v =
                    c % 2 == 0 ? Value::number(r * 7.0 + c + 0.25) : texts[next++ % kDistinctTexts];
                if (!sheet.set_value(r, c, v)) std::abort();
            }
        }
        return b;
    }();
    return book;
}

void BM_XlsxWrite(benchmark::State& state) {
    const model::Workbook& book = values_workbook();
    xlsx::XlsxWriteOptions options;
    if (state.range(0) > 0) options.compress_threads = static_cast<unsigned>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto written =
            xlsx::write_xlsx_package(book, xlsx::WorkbookFlavor::Xlsx, "Bench.xlsx", options);
        if (!written) {
            state.SkipWithError(written.error().display().c_str());
            return;
        }
        bytes = written->bytes.size();
        benchmark::DoNotOptimize(written->bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{kRows} * kCols);
    state.counters["compress_threads"] = options.compress_threads;
    state.counters["package_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_XlsxWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// References, ranges, SUM, INDEX, VLOOKUP and a defined name, cycled over
// 1,000,000 checks; items are formulas.
void BM_ArrayFormulaCheck(benchmark::State& state) {
    model::Workbook book;
    model::DefinedName rate;
    rate.name = "Rate";
    rate.formula = "Sheet1!$B$1";
    rate.keep_parsed();
    book.names.write().push_back(std::move(rate));
    std::vector<model::Formula> formulas;
    for (const char* text :
         {"A1+1", "A1:A10*2", "SUM(A1:A100)", "SUM(A1:A10*B1:B10)", "INDEX(A1:B9,2,1)",
          "INDEX(A1:B9,0,1)", "VLOOKUP(A1,B1:C99,2,FALSE)", "A1*Rate"})
        formulas.push_back(model::Formula::from_text(text));
    std::size_t arrays = 0;
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 1000000; ++i)
            arrays +=
                xlsx::needs_array_formula(book, 0, i % 1000, 5, formulas[i % formulas.size()]);
    }
    benchmark::DoNotOptimize(arrays);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ArrayFormulaCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
