// calc/eval/eval_host.h — EvalHost: the one door through which formula evaluation
// reaches the workbook (cells, ranges, the NOW serial, random numbers and the
// stack guard).
//
// The expression walk never touches the workbook itself: every operation
// below goes through the host held in the EvalState. CalcHost
// (calc/pass/calc_host.h) is the implementation for recalculation passes and
// evaluate-only calls; a test may bring its own. Every operation may be
// re-entered: reading a cell may evaluate its formula, which reads cells
// through the same host while the outer read is still under way.
//
// Every door below that only spares work (a shared array, a summary, a kept
// index, a clipped read) declines while plain_evaluation() is on
// (core/plain_evaluation.h): a host's device consults it in its first line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "core/value.h"
#include "formula/walk.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::functions {
class SharedIndexes;
}

namespace calvix::calc {

class NameTrees;

// A visitor of cell values: returns true to go on, false to stop.
using ValueVisitor = FunctionRef<bool(const Value&)>;
// A visitor of cell values a batch at a time (pointers valid during the
// call only, in walk order): returns true to go on, false to stop.
using ValueBatchVisitor = FunctionRef<bool(std::span<const Value* const>)>;

class EvalHost {
  public:
    virtual ~EvalHost() = default;

    // The workbook being evaluated.
    virtual const model::Workbook& workbook() const = 0;
    // The path of the document's file (CELL "filename"); empty for a
    // document that has none.
    virtual std::string_view file_path() const { return {}; }
    // The value of a cell as this evaluation sees it: a formula cell of the
    // pass is evaluated first; a sheet index out of range reads Empty.
    virtual Value read_cell(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) = 0;
    // The NOW serial fixed for the pass.
    virtual double now_serial() const = 0;
    // The next draw of the random source, in [0, 1).
    virtual double random_unit() = 0;
    // Told when a volatile function (RAND, NOW, OFFSET, INDIRECT …) is
    // evaluated.
    virtual void note_volatile() = 0;
    // The rectangle the array of the anchor cell spills over, or none.
    virtual std::optional<RangeRef> spill_range(std::uint64_t sheet, std::uint32_t row,
                                                std::uint32_t col) = 0;
    // The values of a rectangle, row-major (callers keep its size in bounds).
    virtual std::vector<Value> read_range(std::uint64_t sheet, const RangeRef& range) = 0;
    // The extent of the sheet's stored cells and spills, or none.
    virtual std::optional<RangeRef> sheet_used_range(std::uint64_t sheet) = 0;
    // The extent of the sheet's stored cells and of the spills that meet
    // `over`, or none: how far a read of `over` can find a value (a spill
    // elsewhere on the sheet, even a whole column's, widens it not). The
    // whole used range answers it too, at a larger read.
    virtual std::optional<RangeRef> sheet_used_range_over(std::uint64_t sheet,
                                                          const RangeRef& over) {
        (void)over;
        return sheet_used_range(sheet);
    }
    // How far into `range` a read of it can find a value: the rectangle
    // from its start corner to the last row and the last column that hold a
    // stored value or formula (a cell that holds a format alone shows none),
    // a spilled value or a cell of an array over them (only the
    // start cell when none does), as the sheet's used range bounds a read of
    // a whole column. The walk stops once the rectangle holds more than
    // `max_cells` cells, with a rectangle at least that large. None when the
    // host cannot tell.
    virtual std::optional<RangeRef> reach_within(std::uint64_t /*sheet*/, const RangeRef& /*range*/,
                                                 std::uint64_t /*max_cells*/) {
        return std::nullopt;
    }
    // Feeds the values of the stored cells of a rectangle to the visitor;
    // false when the walk cannot be done that way: the caller then drops
    // whatever the visitor saw (a walk may be declined after it began) and
    // reads the rectangle with read_range instead.
    virtual bool visit_range_values(std::uint64_t sheet, const RangeRef& range,
                                    ValueVisitor visitor) = 0;
    // Whether read_cell may give a cell of the rectangle something other
    // than its stored value (for a formula cell, its evaluated one): an
    // array of this pass or a stored spill lies over it, or a cell outside
    // the formulas is being evaluated. When false, a walk over the stored
    // cells sees every value the rectangle holds. The answer may change once
    // more formulas have been evaluated. A host that cannot tell says true.
    virtual bool may_read_unstored(std::uint64_t /*sheet*/, const RangeRef& /*range*/) {
        return true;
    }
    // Whether a formula cell whose value this evaluation decides (one it
    // evaluates, not one it reads as stored) may lie in the rectangle. When
    // false and may_read_unstored is false too, every cell of the rectangle
    // reads as the value its store holds. A host that cannot tell says true.
    virtual bool evaluates_formulas_in(std::uint64_t /*sheet*/, const RangeRef& /*range*/) {
        return true;
    }
    // The same walk handing the visitor batches of values, which spares a
    // call per cell; by default one value per batch through
    // visit_range_values. A visitor that stops inside a batch is not asked
    // again.
    virtual bool visit_range_batches(std::uint64_t sheet, const RangeRef& range,
                                     ValueBatchVisitor visitor) {
        return visit_range_values(sheet, range, [&](const Value& v) {
            const Value* one[1] = {&v};
            return visitor(one);
        });
    }
    // The values of a rectangle (rows x cols, row-major) as the one array
    // this pass hands to every reader of the same rectangle, or none: the
    // caller then reads it with read_range. Only an answer a fresh read
    // would give word for word. A host that keeps nothing says none.
    virtual std::optional<Value> shared_range(std::uint64_t /*sheet*/, const RangeRef& /*range*/) {
        return std::nullopt;
    }
    // The array shared_range hands out for `stored`, standing for one
    // `more_rows` rows and `more_cols` columns larger whose other elements
    // are Empty (a whole column cut to the used cells), as the one array
    // this pass hands to every such reader, or none: the caller then makes
    // its own (with_rest). A host that keeps nothing says none.
    virtual std::optional<Value> shared_range_with_rest(std::uint64_t /*sheet*/,
                                                        const RangeRef& /*stored*/,
                                                        std::size_t /*more_rows*/,
                                                        std::size_t /*more_cols*/) {
        return std::nullopt;
    }
    // The values of a rectangle whose last rows show the rest of one
    // spilled array the sheet keeps whole, as an array of the rows above
    // them (read as read_range reads) standing for the whole rectangle, its
    // other elements that rest: for an aggregate, which counts the rest
    // once for each cell it stands for, so it adds up the same as over the
    // rectangle read in full. None when no such block covers enough of it,
    // or when the rest could add up otherwise (a number other than zero
    // whose additions one by one would round): the caller reads it in full.
    // A host that keeps nothing says none.
    virtual std::optional<Value> range_over_block(std::uint64_t /*sheet*/,
                                                  const RangeRef& /*range*/) {
        return std::nullopt;
    }
    // What `compute` makes of the values of a rectangle and of `values`
    // alone, `what` naming the computation (an address no other computation
    // uses: a catalogue row, a walk of one) and `values` the other values it
    // takes, written out byte for byte (a criterion; empty for none): the
    // same rectangle, `what` and `values` always make the same value from
    // the same cells. Answered from what this pass kept under the same key
    // when it can; a host keeps what
    // compute made only when every cell it read held its final value for
    // the pass, so that a kept answer is word for word what compute would
    // make at any later point of the pass. A host that keeps nothing calls
    // compute every time.
    virtual Value summary_of_range(std::uint64_t /*sheet*/, const RangeRef& /*range*/,
                                   const void* /*what*/, std::string_view /*values*/,
                                   FunctionRef<Value()> compute) {
        return compute();
    }
    // True when summary_of_range of the rectangle and `what` is known to
    // call compute at once whatever the values (this pass no longer keeps
    // them): the caller may then make its call without writing the values
    // out. False when not known.
    virtual bool summaries_closed(std::uint64_t /*sheet*/, const RangeRef& /*range*/,
                                  const void* /*what*/) const {
        return false;
    }
    // The numbers ROW or COLUMN gives over `count` rows (columns, unless
    // `down`) from number `first` (0 or below for the numbers shifted by a
    // whole number), as `make` makes them, as the one array this pass hands
    // to every such call: a whole column's million numbers are made once a
    // pass where nothing works them out without them. A host that keeps
    // nothing calls make every time.
    virtual Value line_numbers(std::int64_t /*first*/, std::size_t /*count*/, bool /*down*/,
                               FunctionRef<Value()> make) {
        return make();
    }
    // The indexes kept with an array shared_range handed out, or null.
    virtual functions::SharedIndexes* shared_indexes(const Array& /*array*/) { return nullptr; }
    // The exact search (lookup_values_equal, no wildcards) of `wanted`, a
    // number, text or logical, along the stored keys of `keys`, one column
    // (`down`) or one row of constants, answered from an index the host
    // keeps over the cells its calls read again: the 0-based position of
    // the first (backward: the last) equal key, or inner none. Outer none
    // when the host keeps no index for them: the caller scans the cells.
    virtual std::optional<std::optional<std::size_t>> find_in_stored_keys(std::uint64_t /*sheet*/,
                                                                          const RangeRef& /*keys*/,
                                                                          bool /*down*/,
                                                                          const Value& /*wanted*/,
                                                                          bool /*backward*/) {
        return std::nullopt;
    }
    // Where the stack guard of a nested evaluation counts from (a stack
    // address), or none for an evaluation that starts afresh.
    virtual std::optional<std::uintptr_t> stack_base() const = 0;
    // Told when the stack guard trips.
    virtual void note_stack_overflow() = 0;
    // Where the evaluation keeps the parsed formulas of defined names that
    // keep no tree of their own, or null: each use then parses the text.
    virtual NameTrees* name_trees() { return nullptr; }
};

}  // namespace calvix::calc
