// model/tests/cell_test.cpp — blank cells, what copying a cell shares, the
// edit text of a cell and cell equality.
#include "model/cells/cell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calvix::model {
namespace {

// Wraps the parsed text in a new FormulaPtr on each call, so two calls with equal text give two
// separate records. Sharing between cells in these tests therefore comes only from copying a Cell.
FormulaPtr shared_formula(std::string_view text) {
    return FormulaPtr::make(Formula::from_text(text));
}

TEST(CellTest, BlankOnlyWithoutValueFormulaAndStyle) {
    EXPECT_TRUE(Cell{}.is_blank());
    // A number zero and an empty text are both values, so either one keeps a cell from being blank
    // even with no formula and style 0.
    EXPECT_FALSE((Cell{Value::number(0), {}, 0}.is_blank()));
    EXPECT_FALSE((Cell{Value::text_from_str(""), {}, 0}.is_blank()));
    EXPECT_FALSE((Cell{Value(), {}, 5}.is_blank()));
    // A formula cell is never blank, whatever its value.
    EXPECT_FALSE((Cell{Value(), shared_formula("=A1"), 0}.is_blank()));
}

TEST(CellTest, CopySharesTextAndFormula) {
    const Cell original{Value::text_from_str("shared text"), shared_formula("=B2*2"), 7};
    const Cell copy = original;
    EXPECT_TRUE(copy.value.same_storage(original.value));
    // original and copy are the two holders, so a count of 2 shows that copying took one more hold
    // on the storage instead of duplicating the text.
    EXPECT_EQ(original.value.use_count(), 2u);
    EXPECT_TRUE(copy.formula.same(original.formula));
    EXPECT_EQ(original.formula.use_count(), 2u);
    // same_tree asks for identity, not equal content: a formula parsed twice from one text would
    // fail here.
    EXPECT_TRUE(copy.formula->parsed_tree()->same_tree(*original.formula->parsed_tree()));
    EXPECT_EQ(copy.style, 7u);
}

TEST(CellTest, InputTextOfValues) {
    struct Case {
        Value value;
        std::string expected;
    };
    // An array shows its first element, so {3, 4} gives "3". A first element that is an error
    // gives an empty text, although the same error as a plain value gives "#N/A".
    const std::vector<Case> cases = {
        {Value::number(0.5), "0.5"},
        {Value::number(-1234.5), "-1234.5"},
        {Value::boolean(true), "TRUE"},
        {Value::boolean(false), "FALSE"},
        {Value::text_from_str("plain text"), "plain text"},
        {Value(), ""},
        {Value::from_array(Array::row_of({Value::number(3), Value::number(4)})), "3"},
        {Value::from_array(Array::row_of({Value::error(ErrorKind::NA), Value::number(4)})), ""},
        {Value::error(ErrorKind::Null), "#NULL!"},
        {Value::error(ErrorKind::Div0), "#DIV/0!"},
        {Value::error(ErrorKind::Value), "#VALUE!"},
        {Value::error(ErrorKind::Ref), "#REF!"},
        {Value::error(ErrorKind::Name), "#NAME?"},
        {Value::error(ErrorKind::Num), "#NUM!"},
        {Value::error(ErrorKind::NA), "#N/A"},
        {Value::error(ErrorKind::GettingData), "#GETTING_DATA"},
        {Value::error(ErrorKind::Spill), "#SPILL!"},
        {Value::error(ErrorKind::Calc), "#CALC!"},
        {Value::error(ErrorKind::Circ), "#CIRC!"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((Cell{c.value, {}, 3}.input_text()), c.expected) << c.expected;
    }
}

TEST(CellTest, InputTextOfFormulaIgnoresValue) {
    // The error value must not show through. The formula keeps its printed form SUM(A1,B2), and
    // the edit text puts "=" back in front of it.
    const Cell cell{Value::error(ErrorKind::Div0), shared_formula("=sum(a1, b2)"), 0};
    EXPECT_EQ(cell.input_text(), "=SUM(A1,B2)");
    // Unparsed text is shown as it was kept.
    EXPECT_EQ((Cell{Value::number(1), shared_formula("=1)"), 0}.input_text()), "=1)");
}

TEST(CellTest, Equality) {
    const Cell base{Value::number(0), shared_formula("=A1+1"), 2};
    // Zero differs from base in its sign, and the formula sits in another record, so equality has
    // to go by content and not by bits or storage.
    Cell same_content{Value::number(-0.0), shared_formula("=A1+1"), 2};  // its own formula record
    EXPECT_TRUE(base.eq(same_content));

    Cell other_style = same_content;
    other_style.style = 3;
    EXPECT_FALSE(base.eq(other_style));

    Cell no_formula = same_content;
    no_formula.formula = {};
    EXPECT_FALSE(base.eq(no_formula));
    // Checked from both sides because the absent formula is once the argument and once the object
    // itself.
    EXPECT_FALSE(no_formula.eq(base));

    const Cell upper{Value::text_from_str("ABC"), {}, 0};
    const Cell lower{Value::text_from_str("abc"), {}, 0};
    // Text compares by exact characters here, so letter case counts.
    EXPECT_FALSE(upper.eq(lower));
    EXPECT_TRUE(upper.eq(Cell{Value::text_from_str("ABC"), {}, 0}));
}

}  // namespace
}  // namespace calvix::model
