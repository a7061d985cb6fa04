// bench/model_workbook_bench.cpp — making a new workbook version: copying a
// large workbook and writing one cell, against the time it took to build it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "model/objects/comment.h"
#include "model/workbook.h"

namespace {

using calvix::CellRef;
using calvix::RangeRef;
using calvix::Value;
using calvix::model::Cell;
using calvix::model::Comment;
using calvix::model::Formula;
using calvix::model::FormulaPtr;
using calvix::model::LineInfo;
using calvix::model::SharedText;
using calvix::model::Sheet;
using calvix::model::Style;
using calvix::model::Workbook;

constexpr std::uint32_t kCols = 16;

// A workbook scaled from `cells` stored numbers in 16 columns: one styled row
// (each with a style of its own) per 100 cells, one comment per 1,000 cells
// and a dynamic-array formula whose spill covers one cell in ten, in a block
// 100 columns wide right of the data.
Workbook build_workbook(std::uint32_t cells) {
    Workbook book = Workbook::new_workbook();
    book.add_sheet("Notes").value();
    Sheet& sheet = book.sheet_mut(0);

    const std::uint32_t rows = cells / kCols;
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < kCols; ++c) {
            sheet.set_cell(r, c, Cell{Value::number(r * 0.5 + c), {}, 0}).value();
        }
    }

    const std::uint32_t styled_rows = cells / 100;
    auto& styles = book.styles.write();
    auto& row_map = sheet.rows.write();
    for (std::uint32_t i = 0; i < styled_rows; ++i) {
        Style style;
        style.font.size = 6.0f + static_cast<float>(i) * 0.01f;
        LineInfo line;
        line.style = styles.intern(std::move(style));
        row_map.emplace(i * 3, line);
    }

    const std::uint32_t comments = cells / 1000;
    auto& comment_map = sheet.comments.write();
    for (std::uint32_t i = 0; i < comments; ++i) {
        Comment note;
        note.author = "Ana";
        note.text = SharedText("Checked against the ledger, row " + std::to_string(i));
        comment_map.emplace(CellRef{i * 7, 2}, std::move(note));
    }

    constexpr std::uint32_t kSpillCols = 100;
    const std::uint32_t spill_rows = cells / 10 / kSpillCols;
    const CellRef anchor{0, 20};
    Formula sequence = Formula::from_text("=SEQUENCE(" + std::to_string(spill_rows) + ",100)");
    sequence.set_dynamic(true);
    sheet
        .set_cell(anchor.row, anchor.col,
                  Cell{Value::number(1), FormulaPtr::make(std::move(sequence)), 0})
        .value();
    auto& spilled = sheet.spill_values.write();
    for (std::uint32_t r = 0; r < spill_rows; ++r) {
        for (std::uint32_t c = 0; c < kSpillCols; ++c) {
            if (r == 0 && c == 0) continue;
            spilled.emplace_hint(spilled.end(), CellRef{r, anchor.col + c},
                                 Value::number(r * kSpillCols + c + 1.0));
        }
    }
    sheet.spill_ranges.write().emplace(
        RangeRef{anchor, {spill_rows - 1, anchor.col + kSpillCols - 1}}, anchor);
    return book;
}

// Items: versions made (a copy of the workbook plus one cell written into a
// shared sheet). Counters: the build time, the time per version, and their
// ratio (versions that fit in the build time).
void BM_WorkbookVersion(benchmark::State& state) {
    const auto cells = static_cast<std::uint32_t>(state.range(0));
    const auto build_start = std::chrono::steady_clock::now();
    const Workbook base = build_workbook(cells);
    const std::chrono::duration<double> build = std::chrono::steady_clock::now() - build_start;

    const std::uint32_t row = cells / kCols / 2;
    double x = 0;
    const auto loop_start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Workbook next = base;
        next.sheet_mut(0).set_cell(row, 5, Cell{Value::number(++x), {}, 0}).value();
        benchmark::DoNotOptimize(next.sheet(0).cells().len());
    }
    const std::chrono::duration<double> loop = std::chrono::steady_clock::now() - loop_start;

    const double per_version = loop.count() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["build_ms"] = build.count() * 1e3;
    state.counters["version_us"] = per_version * 1e6;
    state.counters["build_per_version"] = build.count() / per_version;
    state.counters["cells"] = static_cast<double>(base.sheet(0).cells().len());
}
BENCHMARK(BM_WorkbookVersion)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
