// model/cells/cell.cpp — the edit text of a cell and cell equality.
#include "model/cells/cell.h"

#include "model/cells/cell_view.h"

namespace calvix::model {

std::string CellView::input_text() const {
    if (formula) {
        std::string text = "=";
        formula->write_text(text);
        return text;
    }
    return value.display_text();
}

bool CellView::eq(CellView other) const {
    // Equal formulas are not enough: two cells whose last results differ compare unequal.
    if (style != other.style || !value.eq(other.value)) return false;
    // Two constants must match here, as the next line answers false for two empty handles; a
    // shared record also skips the deeper comparison.
    if (formula.same(other.formula)) return true;
    return formula && other.formula && formula->eq(*other.formula);
}

std::string Cell::input_text() const {
    return CellView(*this).input_text();
}

bool Cell::eq(const Cell& other) const {
    return CellView(*this).eq(other);
}

}  // namespace calvix::model
