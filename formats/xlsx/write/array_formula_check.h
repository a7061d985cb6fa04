// formats/xlsx/write/array_formula_check.h — needs_array_formula: whether the
// worksheet writer stores a plain formula as a one-cell array formula, so
// that programs without dynamic arrays compute the same value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formula/expr.h"
#include "model/cells/formula.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

// Yes when the formula may yield several values, takes a multi-valued
// operand element by element outside an array argument, or holds an
// implicit intersection (@). A formula without a tree is plain.
bool needs_array_formula(const model::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                         std::uint32_t col, const model::Formula& formula);

}  // namespace calvix::xlsx
