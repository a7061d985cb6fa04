// engine/command_families/data/validation/validation_eval.h — the formula side of a
// data-validation check: a rule formula moved from the rule's anchor to the
// cell under test, evaluated there, and compared as a bound.
//
// Nothing here writes: formulas are evaluated through the evaluate-only path
// (calc/pass/eval_formula.h), so a rule formula sees the workbook it is given as
// stored, with no recalculation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell_ref.h"
#include "core/clock.h"
#include "core/value.h"
#include "model/rules/rule_operator.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::engine {

// Whether x passes the comparison `op` with its bounds. A missing first
// bound never passes, nor does Between or NotBetween without a second; the
// two bounds of a range may come in either order. Exact comparisons.
bool compare_with_bounds(model::RuleOperator op, double x, std::optional<double> bound1,
                         std::optional<double> bound2) noexcept;

// `text` as if copied from `from` to `to`: leading "=" signs dropped and the
// relative parts of its references moved (a reference moved off the grid
// becomes #REF!). The text comes back as given when the cells are equal,
// when it does not parse or when nothing in it moves.
std::string shift_formula_text(std::string_view text, CellRef from, CellRef to);

// The value of the rule formula `text`, written for `anchor`, evaluated at
// `cell` of sheet `sheet`.
Value eval_validation_formula(const model::Workbook& workbook, std::uint64_t sheet, CellRef cell,
                              CellRef anchor, std::string_view text,
                              const Clock& clock = system_clock());

// The same read as a bound: Empty 0, a Number itself, a Text trimmed and
// read as a typed number (1900 dates), FALSE 0 and TRUE 1, an array by its
// first element; none for an error or a text that is no number.
std::optional<double> eval_validation_bound(const model::Workbook& workbook, std::uint64_t sheet,
                                            CellRef cell, CellRef anchor, std::string_view text,
                                            const Clock& clock = system_clock());

}  // namespace calvix::engine
