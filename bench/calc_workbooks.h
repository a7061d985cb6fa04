// bench/calc_workbooks.h — the workbooks the calculation benchmarks share:
// a dependency chain down one column and a grid of formulas over two input
// columns.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/workbook.h"

namespace calvix::bench {

inline model::Cell formula_cell(const std::string& text) {
    model::Cell cell;
    cell.formula = model::FormulaPtr::make(model::Formula::from_text(text));
    return cell;
}

// A1 = 1, A(n) = A(n-1) + 1 for `rows` rows.
inline model::Workbook chain_workbook(std::uint32_t rows) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    for (std::uint32_t r = 1; r < rows; ++r) sheet.set_cell(r, 0, formula_cell("=A" + std::to_string(r) + "+1"));
    return w;
}

// Inputs in A and B; the `cols` columns from C on each hold
// =A{r}*B{r}+X{r-1}, X being the formula's own column: three reads and two
// operators per formula cell.
inline model::Workbook grid_workbook(std::uint32_t rows, std::uint32_t cols) {
    model::Workbook w = model::Workbook::new_workbook();
    model::Sheet& sheet = w.sheet_mut(0);
    for (std::uint32_t r = 0; r < rows; ++r) {
        sheet.set_value(r, 0, Value::number(r % 7));
        sheet.set_value(r, 1, Value::number(0.5));
        const std::string row = std::to_string(r + 1);
        for (std::uint32_t c = 2; c < 2 + cols; ++c) {
            std::string text = "=A" + row + "*B" + row;
            if (r > 0) text += "+" + std::string(1, char('A' + c)) + std::to_string(r);
            sheet.set_cell(r, c, formula_cell(text));
        }
    }
    return w;
}

}  // namespace calvix::bench
