// A workbook and step context for the token and template tests: sheets
// "Sheet1" and "My Data", inputs Input (B2:D10), Data (A1:C5, a header row
// "Name", " Amount ", "Qty") and Top (A1:C1), an output anchor at F1, the
// names Total (='my data'!$B$2:$C$9), Calc (a formula) and Sales.Q1, and a
// table Sales (H1:I6 with a header and a total row).
#pragma once

#include <string>

#include "engine/macros/recorder/macro_refs.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::engine::test {

inline RangeRef range(std::string_view a1) {
    return *parse_range_ref(a1);
}

inline model::DefinedName defined(std::string name, std::string formula) {
    model::DefinedName d;
    d.name = std::move(name);
    d.formula = std::move(formula);
    return d;
}

struct TokenFixture {
    model::Workbook book;
    StepContext context;

    TokenFixture() {
        (void)book.add_sheet("My Data");
        model::Sheet& sheet = book.sheet_mut(0);
        (void)sheet.set_value(0, 0, Value::text_from_str("Name"));
        (void)sheet.set_value(0, 1, Value::text_from_str(" Amount "));
        (void)sheet.set_value(0, 2, Value::text_from_str("Qty"));
        model::Table sales;
        sales.name = "Sales";
        sales.range = range("H1:I6");
        sales.header_row = true;
        sales.totals_row = true;
        sales.columns.resize(2);
        sheet.tables.write().push_back(sales);
        auto& names = book.names.write();
        names.push_back(defined("Total", "='my data'!$B$2:$C$9"));
        names.push_back(defined("Calc", "=SUM(A1:A3)"));
        names.push_back(defined("Sales.Q1", "=$K$1:$K$4"));
        context.workbook = &book;
        context.inputs = {{"Input", {0, range("B2:D10")}, false},
                          {"Data", {0, range("A1:C5")}, true},
                          {"Top", {0, range("A1:C1")}, false}};
        context.output_anchor = SheetRange{0, range("F1")};
    }
};

}  // namespace calvix::engine::test
