// bench/engine_workbooks.h — workbooks the engine benchmarks share.
#pragma once

#include <string>

#include "model/cells/formula.h"
#include "model/defined_name.h"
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

// `count` workbook names Range_0, Range_1, … each standing for a block of
// 20 rows of A:C (Sheet1!$A$1:$C$20, $A$2:$C$21, … over the first 1,000
// rows), the cells empty: the Name Manager's listing of many ranges.
inline model::Workbook range_names(std::size_t count) {
    model::Workbook book = model::Workbook::new_workbook();
    auto& names = book.names.write();
    for (std::size_t i = 0; i < count; ++i) {
        model::DefinedName name;
        name.name = "Range_" + std::to_string(i);
        name.set_formula("Sheet1!$A$" + std::to_string(i % 1000 + 1) + ":$C$" +
                         std::to_string(i % 1000 + 20));
        names.push_back(std::move(name));
    }
    return book;
}

// Numbers in A1:E1000 for evaluation_steps_formula.
inline model::Workbook evaluation_block() {
    model::Workbook book = model::Workbook::new_workbook();
    model::Sheet& sheet = book.sheet_mut(0);
    for (std::uint32_t r = 0; r < 1000; ++r)
        for (std::uint32_t c = 0; c < 5; ++c) (void)sheet.set_value(r, c, Value::number(r + c));
    return book;
}

// Four aggregates over 1,000-cell columns, 69 more terms of a product
// each, all added up and scaled once: 150 nodes that are steps of Evaluate
// Formula (8 for the aggregates and their ranges, 142 operations).
inline std::string evaluation_steps_formula() {
    std::string formula = "SUM(A1:A1000)+AVERAGE(B1:B1000)+MAX(C1:C1000)+MIN(D1:D1000)";
    for (int i = 0; i < 69; ++i) formula += "+" + std::to_string(i) + "*2";
    return "(" + formula + ")*3";
}

}  // namespace calvix::engine
