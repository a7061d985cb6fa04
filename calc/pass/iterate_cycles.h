// calc/pass/iterate_cycles.h — iteration passes for circular references: when the
// workbook allows iterative calculation, the cells whose values rest on a
// read across a cycle are evaluated again, pass after pass, each pass reading
// the values of the one before, until the cells on the cycles settle or the
// pass budget is spent.
//
// Runs inside the CalcHost of a recalculation pass, after the first
// evaluation of every cell (which counts as the first iteration pass). On
// return the host's memo holds the values of the last pass, `previous` those
// of the pass before, and `spills` the arrays of the last pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "calc/base/cell_key.h"
#include "calc/base/cell_keys.h"
#include "core/value.h"

namespace calvix::calc {

class CalcHost;

// The total number of cell evaluations the iteration may spend; the pass
// budget is this divided by the number of cells that iterate.
inline constexpr std::uint64_t kIterationCellBudget = 10'000'000;

// Passes allowed in all, the first included: kIterationCellBudget divided by
// the number of iterating cells (taken as 1 when none), at least 1 (0 past
// kIterationCellBudget cells counts as 1 too), at most max_iterations.
std::uint32_t iteration_pass_budget(std::size_t cells, std::uint32_t max_iterations);

// Runs the iteration passes over the cells of `order` (the pass's evaluation
// order) that are provisional when it starts; returns the number of passes
// run, counting the first (at least 1). At most `max_iterations` passes in
// all; stops early when every cell on a cycle differs from its previous value
// by less than `max_change` (or not at all).
std::uint32_t iterate_cycles(CalcHost& host, CellKeys order, std::uint32_t max_iterations,
                             double max_change);

// True when a cycle cell's value has settled: numbers closer than
// `max_change` (or exactly equal), equal texts, Bools, error kinds, arrays of
// the same shape with equal elements, or both Empty.
bool iteration_settled(const Value& current, const Value& previous, double max_change);

}  // namespace calvix::calc
