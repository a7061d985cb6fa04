// calc/eval/structured_ref_eval.h — structured references (Sales[Amount],
// Sales[[#Headers],[Region]:[Amount]], [@Amount]) resolved against the
// workbook's tables into the one rectangle they cover.
//
// Only the workbook's structure is read: the table's range, its header and
// totals flags and its column names. No cell is read. The evaluator's entry
// point, eval_structured_reference, is declared with the other reference
// nodes in calc/eval/reference_eval.h.
#pragma once

#include <cstdint>

#include "calc/base/operand.h"
#include "core/expected.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// The area a structured reference covers as seen from cell (sheet, row, col):
// the named table (any sheet, ASCII case ignored) or, without a name, the
// first table of `sheet` around the cell; its rows chosen by the special
// items, its columns by the column names. Errors: #REF! for a missing table,
// column, header row, totals row or data rows; #VALUE! for #This Row from a
// row outside the table.
[[nodiscard]] calvix::Expected<Area, ErrorKind> structured_ref_area(
    const model::Workbook& book, const formula::StructRefView& ref, std::uint64_t sheet,
    std::uint32_t row, std::uint32_t col);

}  // namespace calvix::calc
