// model/cells/cell.cpp — the edit text of a cell and cell equality.
#include "model/cells/cell.h"

namespace calvix::model {

std::string Cell::input_text() const {
    if (formula) {
        std::string text = "=";
        formula->write_text(text);
        return text;
    }
    return value.display_text();
}

bool Cell::eq(const Cell& other) const {
    if (style != other.style || !value.eq(other.value)) return false;
    if (formula.same(other.formula)) return true;
    return formula && other.formula && formula->eq(*other.formula);
}

}  // namespace calvix::model
