// A small workbook for the formula text tests: one sheet, defined names and
// cells set directly on the model.
#pragma once

#include <string>

#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::ui::test {

struct Book {
    model::Workbook wb;

    Book() { (void)wb.add_sheet("Sheet1"); }

    void formula(std::uint32_t row, std::uint32_t col, std::string_view text) {
        (void)wb.sheet_mut(0).set_cell(
            row, col,
            model::Cell{Value::empty(), model::FormulaPtr::make(model::Formula::from_text(text)),
                        0});
    }
    void text_format(std::uint32_t row, std::uint32_t col) {
        const std::uint32_t style = wb.styles.write().with_num_fmt_text(0, "@");
        (void)wb.sheet_mut(0).set_cell(row, col, model::Cell{Value::empty(), {}, style});
    }
    void name(std::string_view defined) {
        model::DefinedName d;
        d.name = std::string(defined);
        d.set_formula("=1");
        wb.names.write().push_back(std::move(d));
    }
};

}  // namespace calvix::ui::test
