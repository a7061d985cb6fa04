// calc/pass/tests/eval_formula_test.cpp — evaluating a formula at a cell without
// writing: texts with and without "=", cells read as stored, arrays returned
// unspilled, and the current serial.
#include "calc/pass/eval_formula.h"

#include <gtest/gtest.h>

#include "calc/tests/eval_fixture.h"
#include "formula/parser.h"
#include "model/workbook.h"

namespace calvix::calc {
namespace {

using testing::EvalBook;
using testing::show;

TEST(EvalFormulaTest, TextsAndCells) {
    EvalBook book;
    book.set(0, 0, "4");  // A1
    model::Cell stale;    // B1: a formula whose inputs moved on
    stale.value = Value::number(100);
    stale.formula = model::FormulaPtr::make(model::Formula::from_text("=A1*2"));
    EXPECT_TRUE(book.wb.sheet_mut(0).set_cell(0, 1, stale));
    struct Case {
        const char* text;
        std::uint32_t row, col;
        const char* expected;
    };
    const Case cases[] = {
        {"=A1*2", 0, 0, "8"},        {"A1*2", 0, 0, "8"},           {"==A1*2", 0, 0, "8"},
        {"=B1", 0, 0, "100"},  // as stored, not evaluated again
        {"=A1:B1", 5, 5, "{4,100}"}, {"=(A1,B1)", 0, 0, "#VALUE!"}, {"=1+", 0, 0, "#NAME?"},
        {"", 0, 0, "#NAME?"},        {"=Nope", 0, 0, "#NAME?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(eval_formula_text(book.wb, 0, c.row, c.col, c.text)), c.expected) << c.text;
}

TEST(EvalFormulaTest, WritesNothing) {
    EvalBook book;
    const model::Workbook before = book.wb;
    const auto tree = formula::parse_formula("={1;2;3}");
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(show(eval_formula(book.wb, 0, 0, 0, *tree)), "{1;2;3}");
    EXPECT_TRUE(book.wb.shares_sheet(0, before));
    EXPECT_TRUE(book.wb.sheet(0).spill_ranges->empty());
}

TEST(EvalFormulaTest, CurrentSerial) {
    EXPECT_EQ(current_serial(FixedClock(std::nullopt)), 46302.5);
    EXPECT_EQ(current_serial(FixedClock(0.0)), 25569.0);
    EXPECT_EQ(current_serial(FixedClock(86'400'000.0 * 1.5)), 25570.5);
}

}  // namespace
}  // namespace calvix::calc
