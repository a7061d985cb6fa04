// engine/command_families/whatif/solver_cells.cpp — the solver's variable-cell check.
#include "engine/command_families/whatif/solver_cells.h"

#include <algorithm>

namespace calvix::engine {

// Asks the sheet's stored cells at each position for a formula; the null test covers positions
// with no cell, and an empty list gives false.
bool any_formula_cell(std::span<const CellRef> cells, const model::Sheet& sheet) {
    return std::any_of(cells.begin(), cells.end(), [&](const CellRef& at) {
        model::CellPtr cell = sheet.cells().get(at.row, at.col);
        return cell != nullptr && cell->has_formula();
    });
}

}  // namespace calvix::engine
