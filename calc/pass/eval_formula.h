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
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/cell_ref.h"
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
// #CALC!; an array result is returned as it is, not spilled. The clock is
// read only when the formula asks for the time (NOW, TODAY).
Value eval_formula(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                   std::uint32_t col, const formula::Expr& tree,
                   const Clock& clock = system_clock());

// A name bound to a value for one evaluate-only call, seen by the formula
// as a LET name would be.
struct EvalBinding {
    std::string name;
    Value value;
};

// eval_formula with `bindings` in scope (the clock read as lazily).
Value eval_formula_bound(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                         std::uint32_t col, const formula::Expr& tree,
                         std::span<const EvalBinding> bindings,
                         const Clock& clock = system_clock());

// What eval_formula gives when the formula yields a value, none when it
// yields a reference or a LAMBDA (which eval_formula would read or refuse):
// for a caller that may stand the value in for the formula inside another.
std::optional<Value> eval_formula_value(const model::Workbook& workbook, std::uint64_t sheet,
                                        std::uint32_t row, std::uint32_t col,
                                        const formula::Expr& tree,
                                        const Clock& clock = system_clock());

// The value of `tree` as eval_formula gives it, with `bindings` in scope,
// drawing its LAMBDA work from `budget`, which the caller holds across calls
// (one budget for many evaluations) and which only decreases: once it is
// spent, LAMBDA applications give #CALC!.
Value eval_formula_on_budget(const model::Workbook& workbook, std::uint64_t sheet,
                             std::uint32_t row, std::uint32_t col, const formula::Expr& tree,
                             std::uint64_t& budget, std::span<const EvalBinding> bindings = {},
                             const Clock& clock = system_clock());

// A rectangle of a sheet, by the sheet's index in the workbook.
struct SheetArea {
    std::uint64_t sheet = 0;
    RangeRef range;
};

// Many evaluate-only calls over one workbook that stays unchanged while the
// session lives: one host for all of them, and one LAMBDA budget they all
// draw on. Each call starts from the fixed random state, as eval_formula.
class EvalOnlySession {
  public:
    EvalOnlySession(const model::Workbook& workbook, std::uint64_t budget,
                    const Clock& clock = system_clock());
    ~EvalOnlySession();
    EvalOnlySession(const EvalOnlySession&) = delete;
    EvalOnlySession& operator=(const EvalOnlySession&) = delete;

    Value eval(const formula::Expr& tree, std::span<const EvalBinding> bindings = {},
               std::uint64_t sheet = 0, std::uint32_t row = 0, std::uint32_t col = 0);
    // The value of `node`, a node of a tree the caller keeps alive, evaluated
    // where it lies: what `eval` gives for a tree made of the node and all
    // under it, without copying them out.
    Value eval_node(formula::Node node, std::span<const EvalBinding> bindings = {},
                    std::uint64_t sheet = 0, std::uint32_t row = 0, std::uint32_t col = 0);
    // What `eval` gives, except when the formula's value is a reference to
    // one rectangle of several cells, which eval reads into an array (a
    // large or far-reaching one clipped to the used range first): then the
    // rectangle eval would read, whose array would hold at each place what
    // model::Sheet::value_at shows there. For a caller that shows the cells
    // without making the array in between.
    std::variant<Value, SheetArea> eval_or_area(const formula::Expr& tree,
                                                std::span<const EvalBinding> bindings = {},
                                                std::uint64_t sheet = 0, std::uint32_t row = 0,
                                                std::uint32_t col = 0);
    // The value operator `op` applied to two values, as `eval` gives it for
    // a formula that reads both through bound names: element by element over
    // arrays, in the workbook's date system.
    Value combine(formula::BinaryOp op, Value left, Value right);
    // The LAMBDA work still allowed.
    std::uint64_t budget() const noexcept;
    // The workbook the calls read.
    const model::Workbook& workbook() const noexcept;
    // From now on every range of constants a call reads as a whole is kept
    // from its first read, and every later read of the same range in this
    // session is handed that very array: for calls that read the same ranges
    // again, as the steps of one formula do. The workbook does not change
    // while the session lives, so the array is what a fresh read would give.
    void share_ranges() noexcept;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The same for formula text: one leading "=" is dropped and the rest parsed;
// text that does not parse gives #NAME?.
Value eval_formula_text(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col, std::string_view text,
                        const Clock& clock = system_clock());

}  // namespace calvix::calc
