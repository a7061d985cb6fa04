// bench/engine_workbooks.h — workbooks the engine benchmarks share.
#pragma once

#include <string>

#include "model/cells/formula.h"
#include "model/workbook.h"

namespace calvix::engine {

// Numbers 0, 1, … in column A and the formulas =A{r}*2 beside them in B.
inline model::Workbook formula_column(std::uint32_t rows) {
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        (void)sheet.set_value(r, 0, Value::number(r));
        model::Cell cell;
        cell.formula =
            model::FormulaPtr::make(model::Formula::from_text("=A" + std::to_string(r + 1) + "*2"));
        (void)sheet.set_cell(r, 1, std::move(cell));
    }
    return book;
}

}  // namespace calvix::engine
