// calc/eval/reference_functions.h — the forms that can return a reference
// (OFFSET, INDEX, the reference form of XLOOKUP) and the readers of optional
// arguments the evaluator's own forms share.
//
// A reference result lets the call stand where a range is expected (as an
// operand of ':', an argument of ROWS or SUM, the anchor of another OFFSET).
// OFFSET and INDEX on references only compute areas and never read a cell;
// the reference form of XLOOKUP reads its lookup range once and never its
// return range. Every form takes the call node and evaluates its arguments
// itself; failures are error values.
#pragma once

#include <cstdint>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "core/expected.h"
#include "formula/expr.h"

namespace calvix::functions {
struct FunctionEntry;
}

namespace calvix::calc {

// OFFSET(reference, rows, cols, [height], [width]): the one-area reference
// moved and resized. Always notes volatility, whatever the arguments.
Operand eval_offset(EvalState& ctx, formula::Node call);

// INDEX(reference or array, [row_num], [column_num], [area_num]); an array of
// row or column numbers lifts the call over its elements.
Operand eval_index(EvalState& ctx, formula::Node call);

// The part of `source` that INDEX selects with whole numbers: row `row` and
// column `col` (0 keeps all), area `area` (1-based; 0 counts as 1) of a
// reference. With `only_two` (INDEX written with two arguments) the number of
// a one-row source picks a column.
Operand index_operand(Operand source, std::int64_t row, std::int64_t col, std::int64_t area,
                      bool only_two);

// XLOOKUP written over one-area ranges: the matching row (or column) of the
// return range as a reference; anything else goes to the catalogue's XLOOKUP.
Operand eval_xlookup_reference(EvalState& ctx, formula::Node call);

// The same with the matching function given (null: none, so the catalogue
// computes the call); eval_xlookup_reference passes the catalogue's XMATCH.
Operand eval_xlookup_reference_with(EvalState& ctx, formula::Node call,
                                    const functions::FunctionEntry* xmatch);

// True when the call has argument `index` written (not absent, not an empty
// place between commas).
bool arg_given(formula::Node call, std::uint32_t index) noexcept;

// The number of argument `index` of `call`, or `fallback` when the argument
// is absent or an empty place. An array gives its first element; text is read
// as a number (#VALUE! when it is none), TRUE 1, FALSE and Empty 0; an error
// gives its kind.
[[nodiscard]] calvix::Expected<double, ErrorKind> number_arg_or(EvalState& ctx, formula::Node call,
                                                                std::uint32_t index,
                                                                double fallback);

// Which ends a trim mode cuts: 0 neither, 1 leading, 2 trailing, 3 both.
struct TrimMode {
    bool leading = false;
    bool trailing = false;

    friend bool operator==(const TrimMode&, const TrimMode&) = default;
};

// The trim mode of argument `index` (TRIMRANGE's rows and columns modes):
// absent or empty gives both ends; the number read as number_arg_or does,
// truncated, must be 0 to 3 (else #VALUE!); an error passes through.
[[nodiscard]] calvix::Expected<TrimMode, ErrorKind> trim_mode_arg(EvalState& ctx,
                                                                  formula::Node call,
                                                                  std::uint32_t index);

// A number made a whole number: truncated toward zero, saturated at the
// int64 bounds, NaN 0.
std::int64_t whole_number(double x) noexcept;

}  // namespace calvix::calc
