// calc/eval/call_context.h — CallContext: what a catalogue function may ask of the
// evaluation that calls it (the workbook's date system, the NOW serial,
// random numbers, computed database criteria and the LAMBDA handed to
// GROUPBY and PIVOTBY), for the length of one call.
//
// It is the evaluator's one implementation of functions::EvalContext. It
// borrows the caller's EvalState, so it must not outlive the call it was
// made for; dropping it releases its share of the captured LAMBDA. Nothing
// here throws: every impossibility answers "not available" or an error value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/eval_state.h"
#include "core/value.h"
#include "formula/expr.h"
#include "functions/eval_context.h"

namespace calvix::calc {

class CallContext final : public functions::EvalContext {
  public:
    // `criteria`: the one area of the criteria argument of a database
    // function; `lambda`: the LAMBDA at the function position of GROUPBY or
    // PIVOTBY. Either may be absent.
    explicit CallContext(calc::EvalState& ctx, std::optional<Area> criteria = std::nullopt,
                         LambdaPtr lambda = nullptr) noexcept
        : criteria_(criteria), ctx_(&ctx), lambda_(std::move(lambda)) {}

    // The workbook's date system (true: 1904).
    bool is_1904() const override;
    // The host's NOW serial for the pass.
    double now() const override;
    // The host's next random draw.
    double random_number() override;
    // The criteria cell at (first row + i, first column + j) of the criteria
    // area, its formula moved down by k - 1 rows and evaluated there with the
    // database's trimmed text headers bound to record k's values (and nothing
    // else of the caller's scope), read as a logical: an error or a value
    // that is no logical counts as false. None without a criteria area, for a
    // cell outside it or the grid, a sheet that does not exist, or a cell
    // without a formula. LAMBDA calls made by the criterion count against the
    // caller's budget.
    std::optional<bool> eval_criteria_formula(std::uint64_t i, std::uint64_t j,
                                              const Array& database, std::uint64_t k) override;
    // Whether a LAMBDA was captured.
    bool has_callable() const override { return lambda_ != nullptr; }
    // The captured LAMBDA applied to one value in the caller's context: none
    // without one; #VALUE! unless it takes exactly one parameter; a result of
    // one element is that element, of several #CALC!.
    std::optional<Value> apply_callable(const Value& argument) override;
    // The indexes the host keeps with an array it shared for the pass.
    functions::SharedIndexes* shared_indexes(const Array& array) override;
    // The budget is the evaluation's, whichever call spends it.
    bool charge_array_text(std::uint64_t bytes) noexcept override;
    // The extent of the range noted for the argument (note_ranges), when it
    // was read cut to the used cells.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range_extent(
        std::size_t arg) const override;

    // The ranges written as the call's arguments, by position (none for an
    // argument that is no range), which must outlive the context.
    void note_ranges(std::span<const std::optional<Area>> ranges) noexcept { ranges_ = ranges; }

    bool takes_stack() const noexcept override { return takes_stack_; }
    void set_takes_stack(bool takes) noexcept { takes_stack_ = takes; }

  private:
    // The tree of the formula in criteria cell (i, j), none when the cell
    // holds none: a database function asks for the same few cells again for
    // every record (a million of a whole column), and the workbook does not
    // change during the call, so each cell is looked up once.
    const std::optional<formula::Expr>& criteria_tree(std::uint64_t i, std::uint64_t j);
    struct CriteriaCell {
        std::uint64_t i = 0, j = 0;
        std::optional<formula::Expr> tree;
    };
    static constexpr std::size_t kCriteriaCells = 8;
    std::vector<CriteriaCell> criteria_cells_;

    bool takes_stack_ = false;
    std::span<const std::optional<Area>> ranges_;
    std::optional<Area> criteria_;
    calc::EvalState* ctx_;
    LambdaPtr lambda_;
};

}  // namespace calvix::calc
