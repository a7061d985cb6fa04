// engine/command_families/whatif/solver_cells.h — the check the solver makes on its
// variable cells before it searches: it writes values into them, so none may
// hold a formula.
#pragma once

#include <span>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::engine {

// True when a stored cell at one of `cells` (walked in order, stopping at the
// first) holds a formula. An empty position, a constant, and a position that
// only shows a value spilled from another cell's formula count as constants.
bool any_formula_cell(std::span<const CellRef> cells, const model::Sheet& sheet);

}  // namespace calvix::engine
