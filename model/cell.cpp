// model/cell.cpp — the edit text of a cell and cell equality.
#include "model/cell.h"

namespace calvix::model {

std::string Cell::input_text() const {
    if (formula) return "=" + formula->text;
    return value.display_text();
}

bool Cell::eq(const Cell& other) const {
    if (style != other.style || !value.eq(other.value)) return false;
    if (formula.same(other.formula)) return true;
    return formula && other.formula && formula->eq(*other.formula);
}

}  // namespace calvix::model
