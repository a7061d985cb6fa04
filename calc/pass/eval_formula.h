// calc/pass/eval_formula.h — evaluating a formula at a cell without writing
// anything: for charts, validation and conditional-format rules, the solver,
// printing, the grid, filter criteria and the formula evaluation commands.
//
// The formula is evaluated through a CalcHost whose pass holds no formula
// cells, so every cell it reads is taken as stored (a formula cell shows its
// last calculated value, spilled values show where they lie) and no other
// formula runs. Nothing is written: no cell, no spill, no calculation state,
// no document's random state. Each call draws its random numbers from the
// same fixed state, so RAND and its kin give the same numbers every time.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/clock.h"
#include "core/value.h"
#include "formula/expr.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// The random state every evaluate-only call starts from.
inline constexpr std::uint64_t kEvalOnlyRandomState = 0x123456789ABCDEF0ull;

// NOW when the clock cannot be read.
inline constexpr double kUnreadableClockSerial = 46302.5;

// The current date and time as a date serial (days since 1899-12-30 with the
// fraction of the day), the way recalculation takes NOW; 46302.5 when the
// clock cannot be read.
double current_serial(const Clock& clock = system_clock());

// The value of `tree` at (sheet, row, col) of the workbook. A reference to
// one area becomes its value or array, other references #VALUE!, a LAMBDA
// #CALC!; an array result is returned as it is, not spilled.
Value eval_formula(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                   std::uint32_t col, const formula::Expr& tree,
                   const Clock& clock = system_clock());

// eval_formula drawing its LAMBDA work from `budget` (the units of
// calc/base/limits.h), which the caller holds across many calls and which is
// left with what the evaluation did not spend: a listing that evaluates many
// formulas stays bounded as a whole, and once the budget is spent each
// further LAMBDA gives #CALC!.
Value eval_formula_on_budget(const model::Workbook& workbook, std::uint64_t sheet,
                             std::uint32_t row, std::uint32_t col, const formula::Expr& tree,
                             std::uint64_t& budget, const Clock& clock = system_clock());

// The same for formula text: one leading "=" is dropped and the rest parsed;
// text that does not parse gives #NAME?.
Value eval_formula_text(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col, std::string_view text,
                        const Clock& clock = system_clock());

}  // namespace calvix::calc
