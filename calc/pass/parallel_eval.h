// calc/pass/parallel_eval.h — evaluating what can be evaluated of a large pass on
// several threads before the pass's own host takes the rest.
//
// Each thread takes one stretch of the pass's formula slots (CellKey order,
// so a stretch is a block of rows) into a worker host of its own and walks it
// in slot order, piece by piece, finishing every formula of a safe kind whose
// inputs are final on that thread: stored cells outside the pass, and formula
// cells it finished itself. Whatever else it meets it leaves pending
// (CalcHost's worker mode). A thread done with its own stretch takes the
// pieces of the others from their ends, so that no thread waits idle for
// one that was set aside or had the slower formulas. The pass's host then
// takes the finished values as memo entries and evaluates the rest as it
// always does.
//
// Why the values are those the pass's host alone would give: a finished
// formula read final values only, so its value is the one the pass gives it;
// and everything it reads, directly or not, is finished too, so no pending
// formula lies beneath one: the host meets the pending cells in the same
// order and at the same nesting as before (the same cycles, deferrals and
// random draws).
//
// The safe kinds: trees of literals, cell and area references (no 3-D span),
// value operators and a fixed list of functions that keep no state and draw
// no random numbers. No names, LAMBDA or LET, tables, array literals,
// dynamic references (OFFSET, INDIRECT), volatile functions or array
// formulas. What worker mode cannot rule out alone is an array that another
// formula spills over cells a finished formula read: a worker gives up at an
// array result, and a pass that meets an array result anyway must be
// evaluated again on its own host alone (`may_spill`).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "formula/expr.h"

namespace calvix::calc {

class CalcHost;
class FormulaMap;

// True when a worker host may evaluate the tree at all.
bool worker_safe_tree(formula::Node root) noexcept;

// How many threads a pass gets: `wanted`, or with 0 as many as the process
// may run at once; at most kMaxEvalThreads.
unsigned eval_thread_count(unsigned wanted) noexcept;

// The work of a pass's formulas in formulas of arithmetic, counted up to
// `enough` (no further): one each, and kRangeSearchWork for each one a
// worker may evaluate that calls one of the ...IFS functions. A pass of
// fewer than enough / kRangeSearchWork formulas is not looked at.
std::size_t pass_work(const FormulaMap& formulas, std::size_t enough) noexcept;

// True when a pass may be evaluated on several threads first: its host has
// not started, evaluates no cell outside its formula map, has no array of
// its own placed and is not in iterative calculation.
bool may_evaluate_in_parallel(const CalcHost& host) noexcept;

struct ParallelOutcome {
    // Formula cells finished on the threads (now in the host's memo).
    std::size_t finished = 0;
    // Some formula cell of the pass is of a kind no worker evaluates, so the
    // pass may yet meet an array: if it does, it must be evaluated again
    // without the threads.
    bool may_spill = false;
    // When the threads had all ended (before the hand-over), for timing.
    std::chrono::steady_clock::time_point walked{};
};

// Evaluates on `threads` threads what they can of the pending formula
// cells of `host` (see may_evaluate_in_parallel) and hands their values to
// the host. With a worker that met an array result, hands over nothing.
// Throws what a worker threw other than running out of memory (a worker out
// of memory hands over nothing). With `before_last`, the last thread calls it
// before it begins (to wait for a processor another job holds), while the
// others go on and take over its pieces from the end.
ParallelOutcome evaluate_in_parallel(CalcHost& host, unsigned threads,
                                     const std::function<void()>& before_last = {});

}  // namespace calvix::calc
