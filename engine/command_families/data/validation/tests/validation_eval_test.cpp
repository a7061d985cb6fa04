// Rule formulas moved to the cell under test and read as bounds.
#include "engine/command_families/data/validation/validation_eval.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

using Op = model::RuleOperator;

// A bound given as {} stands for one that could not be read. It fails NotBetween and NotEqual too,
// so these are not plain negations of Between and Equal.
TEST(ValidationEval, CompareWithBounds) {
    struct Case {
        Op op;
        double x;
        std::optional<double> b1, b2;
        bool holds;
    };
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so Equal is false for that pair. The ranges
    // 1 to 10 and 10 to 1 must give the same results.
    const Case cases[] = {
        {Op::Between, 5, 1, 10, true},
        {Op::Between, 5, 10, 1, true},
        {Op::Between, 10, 1, 10, true},
        {Op::Between, 10.5, 1, 10, false},
        {Op::Between, 5, 1, {}, false},
        {Op::NotBetween, 5, 1, 10, false},
        {Op::NotBetween, 11, 10, 1, true},
        {Op::NotBetween, 0, 1, {}, false},
        {Op::Equal, 0.3, 0.1 + 0.2, {}, false},  // exact, no tolerance
        {Op::Equal, 3, 3, {}, true},
        {Op::NotEqual, 3, 4, {}, true},
        {Op::Greater, 3, 3, {}, false},
        {Op::GreaterOrEqual, 3, 3, {}, true},
        {Op::Less, 2, 3, {}, true},
        {Op::LessOrEqual, 4, 3, {}, false},
        {Op::Greater, 3, {}, 1, false},
        {Op::NotEqual, 3, {}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare_with_bounds(c.op, c.x, c.b1, c.b2), c.holds)
            << model::enum_text(c.op) << " " << c.x;
}

// From A1 to C4 is three rows down and two columns right. B$1 becomes D$1, as only its column is
// relative.
TEST(ValidationEval, ShiftFormulaText) {
    const CellRef a1{0, 0}, c4{3, 2};
    struct Case {
        const char* text;
        CellRef from, to;
        const char* moved;
    };
    // Leading equals signs disappear only when a reference moves: "==A1..." loses both, while
    // "=$A$1" and the unparsable "=(" come back untouched. Moving B2 from C4 to A1 would need a
    // negative row and column, hence #REF!.
    const Case cases[] = {
        {"A1>5", a1, c4, "C4>5"},   {"==A1+$B$2+B$1", a1, c4, "C4+$B$2+D$1"},
        {"=A1", a1, a1, "=A1"},     {"=(", a1, c4, "=("},
        {"=$A$1", a1, c4, "=$A$1"}, {"B2", c4, a1, "#REF!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shift_formula_text(c.text, c.from, c.to), c.moved) << c.text;
}

// The rule is anchored at A1 and read at A4, so "A1" finds the 40 and "B1" the text in B4. The
// absolute $A$1 stays on a blank cell, which reads as 0 and not as a missing bound.
TEST(ValidationEval, BoundsReadAtTheCell) {
    model::Workbook wb;
    model::Sheet& s = wb.sheet_mut(0);
    ASSERT_TRUE(s.set_value(3, 0, Value::number(40)));
    ASSERT_TRUE(s.set_value(3, 1, Value::text_from_str(" 1 1/2 ")));
    const CellRef anchor{0, 0}, cell{3, 0};
    struct Case {
        const char* text;
        std::optional<double> bound;
    };
    const Case cases[] = {
        {"A1", 40},   // moved from A1 to A4
        {"$A$1", 0},  // blank
        {"B1", 1.5},  // text read as a typed number
        {"\"abc\"", {}},
        {"TRUE", 1},
        {"FALSE", 0},
        {"{7,8}", 7},
        {"1/0", {}},
        {"=)", {}},
        {"\"2024-01-01\"", 45292},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval_validation_bound(wb, 0, cell, anchor, c.text), c.bound) << c.text;
    // A1*2 is evaluated as A4*2, which is 40 times 2.
    EXPECT_TRUE(eval_validation_formula(wb, 0, cell, anchor, "A1*2").eq(Value::number(80)));
}

// A rule's formula reads a whole column as a cell's formula does: the
// blanks past the sheet's used cells count too.
TEST(ValidationEval, WholeColumnsAreReadWhole) {
    model::Workbook wb;
    // One filled cell, B3, leaves 1048576 - 1 = 1048575 blanks in column B; with the empty column
    // C added the count is 2097151.
    ASSERT_TRUE(wb.sheet_mut(0).set_value(2, 1, Value::number(5)));
    const CellRef a1{0, 0};
    const std::pair<const char*, double> cases[] = {
        {"COUNTBLANK($B:$B)", 1048575},         {"SUMPRODUCT(--($B:$B=\"\"))", 1048575},
        {"COUNTIF($B:$B,\"\")", 1048575},       {"ROWS($B:$B+1)", 1048576},
        {"COUNTBLANK(($B:$B,$C:$C))", 2097151},
    };
    // Cell and anchor are the same, so the formula text is evaluated exactly as written.
    for (const auto& [text, bound] : cases)
        EXPECT_EQ(eval_validation_bound(wb, 0, a1, a1, text), bound) << text;
}

}  // namespace
}  // namespace calvix::engine
