// bench/calc_workbooks.h — the workbooks the calculation benchmarks share
// (a dependency chain down one column, a grid of formulas over two input
// columns, the peers' grid of formulas over windows of their neighbours, a
// column of numbers) and the timing of one formula over them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "calc/base/eval_thread.h"
#include "calc/deps/calc_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/pass/calc_host.h"
#include "calc/pass/recalc.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::bench {

inline model::Cell formula_cell(const std::string& text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    return cell;
}

// A1 = 1, A(n) = A(n-1) + 1 for `rows` rows.
inline model::Workbook chain_workbook(std::uint32_t rows) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1)).value();
    for (std::uint32_t r = 1; r < rows; ++r)
        sheet.set_cell(r, 0, formula_cell("=A" + std::to_string(r) + "+1")).value();
    return w;
}

// Inputs in A and B; the `cols` columns from C on each hold
// =A{r}*B{r}+X{r-1}, X being the formula's own column: three reads and two
// operators per formula cell.
inline model::Workbook grid_workbook(std::uint32_t rows, std::uint32_t cols) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        sheet.set_value(r, 0, Value::number(r % 7)).value();
        sheet.set_value(r, 1, Value::number(0.5)).value();
        const std::string row = std::to_string(r + 1);
        for (std::uint32_t c = 2; c < 2 + cols; ++c) {
            std::string text = "=A" + row + "*B" + row;
            if (r > 0) text += "+" + std::string(1, char('A' + c)) + std::to_string(r);
            sheet.set_cell(r, c, formula_cell(text)).value();
        }
    }
    return w;
}

// The peers' grid: inputs in A to C, then five formulas a row over windows
// of their neighbours, the row above included: =SUM(A{r}:C{r}),
// =D{r}*2-B{r}, =SUM(D{r-1}:E{r})/2, =AVERAGE(A{r}:F{r}) and
// =MAX(E{r},F{r})-MIN(A{r}:C{r})+G{r-1} (the first row reading its own row
// for the row above).
inline model::Workbook neighbour_grid_workbook(std::uint32_t rows) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 1; r <= rows; ++r) {
        const std::string n = std::to_string(r), up = std::to_string(r > 1 ? r - 1 : r);
        sheet.set_value(r - 1, 0, Value::number(r % 7)).value();
        sheet.set_value(r - 1, 1, Value::number((r * 3) % 11)).value();
        sheet.set_value(r - 1, 2, Value::number(r * 0.5)).value();
        sheet.set_cell(r - 1, 3, formula_cell("=SUM(A" + n + ":C" + n + ")")).value();
        sheet.set_cell(r - 1, 4, formula_cell("=D" + n + "*2-B" + n)).value();
        sheet.set_cell(r - 1, 5, formula_cell("=SUM(D" + up + ":E" + n + ")/2")).value();
        sheet.set_cell(r - 1, 6, formula_cell("=AVERAGE(A" + n + ":F" + n + ")")).value();
        sheet
            .set_cell(
                r - 1, 7,
                formula_cell(r > 1 ? "=MAX(E" + n + ",F" + n + ")-MIN(A" + n + ":C" + n + ")+G" + up
                                   : std::string("=MAX(E1,F1)-MIN(A1:C1)")))
            .value();
    }
    return w;
}

// Column A holds number(r) in its first `rows` rows.
template <class Number>
model::Workbook number_column_workbook(std::uint32_t rows, Number number) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        sheet.set_value(r, 0, Value::number(number(r))).value();
    return w;
}

// Times `text` evaluated in B1 of `book`, with a fresh host (the per-pass
// tables) each iteration; `accept` sees each result and returns false to stop
// the benchmark with an error.
template <class Accept>
void time_formula_in_b1(benchmark::State& state, const model::Workbook& book, std::string_view text,
                        Accept accept) {
    const calc::FormulaMap formulas;
    std::uint64_t random_state = 1;
    const auto tree = formula::parse_formula(text);
    if (!tree) {
        state.SkipWithError("formula did not parse");
        return;
    }
    for (auto _ : state) {
        calc::CalcHost host(book, formulas, random_state, 0.0);
        calc::EvalState ctx(host, 0, 0, 1);
        Value result = calc::eval_value(ctx, tree->root());
        if (!accept(result)) {
            state.SkipWithError("the formula gave an unexpected result");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
}

// Times a full recalculation of a copy of `book` each iteration, from a fresh
// calculation state; every one of its `formulas` formula cells must be
// evaluated and the cell at row 0, column `first_col` must then hold a
// number. Items are formulas.
inline void time_full_recalc(benchmark::State& state, const model::Workbook& book,
                             std::uint32_t formulas, std::uint32_t first_col) {
    for (auto _ : state) {
        model::Workbook copy = book;
        auto calc_state = std::make_unique<calc::CalcState>();
        const auto done =
            calc::run_on_eval_stack([&] { calc::recalc_all(*calc_state, copy, system_clock()); });
        if (!done) state.SkipWithError(done.error().c_str());
        if (calc_state->evaluated != formulas)
            state.SkipWithError("not every formula was evaluated");
        model::CellPtr first = copy.sheet(0).cells().get(0, first_col);
        if (first == nullptr || !first->value.is_number())
            state.SkipWithError("the first formula did not give a number");
        state.PauseTiming();
        copy = model::Workbook();
        calc_state.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations() * formulas));
}

}  // namespace calvix::bench
