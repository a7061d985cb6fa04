// ui/grid_cell/tests/cell_fixture.h — a one-sheet workbook to paint from,
// with helpers to add styles, cells and conditional formats.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "model/cells/formula.h"
#include "model/rules/conditional_format.h"
#include "model/workbook.h"

namespace calvix::ui::grid::testing {

// Holds a workbook with a single sheet and offers short ways to fill it for paint tests. A test
// interns a style first, passes the index it gets back to put or put_formula, and adds conditional
// formats with add_rule. The filling helpers work on sheet 0 through its mutable accessor, while
// csheet gives code under test a const view.
struct CellFixture {
    model::Workbook wb;

    CellFixture() { EXPECT_EQ(wb.sheets.size(), 1u); }

    model::Sheet& sheet() { return wb.sheet_mut(0); }
    const model::Sheet& csheet() const { return wb.sheet(0); }

    std::uint32_t style(model::Style s) { return wb.styles.write().intern(std::move(s)); }
    static model::Style with_format(std::string_view code) {
        model::Style s;
        s.num_fmt = model::SharedText(code);
        return s;
    }

    // A failed ASSERT_TRUE returns only from this helper; the test is marked as failed but goes on
    // running.
    void put(std::uint32_t row, std::uint32_t col, Value value, std::uint32_t style = 0) {
        ASSERT_TRUE(
            sheet().set_cell(row, col, model::Cell{std::move(value), {}, style}).has_value());
    }
    // The caller supplies the result along with the formula's text, so a test can paint a formula
    // cell without calculating it.
    void put_formula(std::uint32_t row, std::uint32_t col, std::string_view text, Value value,
                     std::uint32_t style = 0) {
        model::Cell cell{std::move(value), model::FormulaPtr::make(model::Formula::from_text(text)),
                         style};
        ASSERT_TRUE(sheet().set_cell(row, col, std::move(cell)).has_value());
    }
    void add_rule(const RangeRef& range, model::CfRule rule) {
        // Taken from the list's size before the push, so the first rule gets priority 1 and the
        // second 2.
        const auto priority = static_cast<std::uint32_t>(sheet().cond_formats->size() + 1);
        sheet().cond_formats.write().push_back(
            model::CondFormat{{range}, std::move(rule), priority, false});
    }
};

// Both corners are inclusive and given row first: cells(1, 1, 1, 1) is a single cell.
inline RangeRef cells(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
    return RangeRef{{r0, c0}, {r1, c1}};
}

}  // namespace calvix::ui::grid::testing
