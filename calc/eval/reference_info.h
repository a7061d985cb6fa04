// calc/eval/reference_info.h — the evaluator's forms that look at a reference
// itself rather than at its values: where it lies (ROW, COLUMN, SHEET), its
// shape (ROWS, COLUMNS, AREAS, SHEETS), what it is (ISREF), the formula of
// its first cell (ISFORMULA, FORMULATEXT), and TRIMRANGE, which cuts a range
// down to its non-blank part.
//
// Each form takes the call node and evaluates its arguments itself with
// eval_expr, so a reference stays a reference; none reads a cell's value
// except TRIMRANGE. The argument count is checked by the dispatch
// (calc/eval/call_forms.h); failures are error values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "formula/expr.h"

namespace calvix::calc {

// ROW([reference]) and COLUMN([reference]): the current cell's row or column
// (1-based) without an argument; otherwise the number of every row or column
// of the first area, a whole column's million rows too. One number alone,
// several as a column (ROW) or a row (COLUMN).
Operand eval_row(EvalState& ctx, formula::Node call);
Operand eval_column(EvalState& ctx, formula::Node call);

// The numbers of several rows (`down`) or columns: `count` of them rising by
// one from `first` (0 or below for the numbers shifted by a whole number).
struct LineNumbers {
    std::int64_t first = 1;
    std::size_t count = 0;
    bool down = true;
};

// ROW (`rows`) or COLUMN of `call` as the numbers it gives, when its
// argument is a reference of several rows (columns); else the call's result.
std::variant<LineNumbers, Operand> line_numbers_of(EvalState& ctx, formula::Node call, bool rows);

// The numbers as a column (`down`) or a row. With `stored` (at least 1) below
// their count, the array stores the first `stored` and stands for the rest
// with one stand-in, the first number past them: only a reader whose result
// is the same for every number of the rest may read it so.
Value line_numbers_value(const LineNumbers& line, std::size_t stored);

// line_numbers_value, the numbers stored whole taken from the pass
// (EvalHost::line_numbers) when `stored` is their count.
Value line_numbers_made(EvalState& ctx, const LineNumbers& line, std::size_t stored);

// ROWS(array) and COLUMNS(array): the count of an array's or a one-area
// reference's rows or columns (never clipped); 1 for any other value.
Operand eval_rows(EvalState& ctx, formula::Node call);
Operand eval_columns(EvalState& ctx, formula::Node call);

// AREAS(reference): the number of areas.
Operand eval_areas(EvalState& ctx, formula::Node call);

// ISREF(value): TRUE exactly when the argument is a reference; an error in
// it does not surface.
Operand eval_isref(EvalState& ctx, formula::Node call);

// SHEET([value]): the 1-based position of the current sheet, of a
// reference's first sheet, or of the sheet a text names.
Operand eval_sheet(EvalState& ctx, formula::Node call);

// SHEETS([reference]): the workbook's sheet count, or how many sheets a
// reference spans (runs of areas on one sheet count once).
Operand eval_sheets(EvalState& ctx, formula::Node call);

// ISFORMULA(reference) and FORMULATEXT(reference): whether the first cell of
// the reference holds a formula, and that formula's text after "=".
Operand eval_isformula(EvalState& ctx, formula::Node call);
Operand eval_formulatext(EvalState& ctx, formula::Node call);

// TRIMRANGE(range, [trim_rows], [trim_cols]): the range or array without its
// blank leading and trailing rows and columns, as the modes choose (0 none,
// 1 leading, 2 trailing, 3 both; 3 when absent).
Operand eval_trimrange(EvalState& ctx, formula::Node call);

}  // namespace calvix::calc
