// model/tests/formula_test.cpp — making formulas from text and trees, the
// text kept when a formula does not parse, reading the tree, and equality.
#include "model/cells/formula.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/parser.h"
#include "formula/printer.h"

namespace calvix::model {
namespace {

// The tree of entered text after its first "=", as the parser reads it.
formula::Expr parsed(std::string_view entered) {
    if (entered.starts_with('=')) entered.remove_prefix(1);
    return *formula::parse_formula(entered);
}

TEST(FormulaTest, FromTextStoresPrintedFormWithTree) {
    struct Case {
        std::string_view entered;
        std::string_view stored;
    };
    const std::vector<Case> cases = {
        {"=sum(a1, b2)", "SUM(A1,B2)"},
        {"sum(a1, b2)", "SUM(A1,B2)"},  // a text read without "="
        {"==A1", "A1"},                 // the parser drops the second "="
        {"=a1 + 2", "A1+2"},
    };
    for (const Case& c : cases) {
        const Formula f = Formula::from_text(c.entered);
        EXPECT_EQ(f.text, c.stored) << c.entered;
        ASSERT_TRUE(f.parsed_tree.has_value()) << c.entered;
        EXPECT_EQ(f.text, formula::formula_text(parsed(c.entered))) << c.entered;
        EXPECT_TRUE(formula::Expr::eq(*f.parsed_tree, parsed(c.entered)));
        EXPECT_FALSE(f.array.has_value());
        EXPECT_FALSE(f.dynamic);
    }
}

TEST(FormulaTest, TextThatDoesNotParseIsKeptAsGiven) {
    struct Case {
        std::string_view entered;
        std::string_view kept;
    };
    const std::vector<Case> cases = {
        {"=1)", "1)"},
        {"1)", "1)"},
        {"=  SUM(1,", "  SUM(1,"},  // nothing but the one "=" is dropped
        {"==1)", "=1)"},
        {" =1)", " =1)"},
    };
    for (const Case& c : cases) {
        const Formula f = Formula::from_text(c.entered);
        EXPECT_EQ(f.text, c.kept) << c.entered;
        EXPECT_FALSE(f.parsed_tree.has_value()) << c.entered;
        EXPECT_FALSE(f.tree().has_value()) << c.entered;
        EXPECT_FALSE(f.array.has_value());
        EXPECT_FALSE(f.dynamic);
    }
}

TEST(FormulaTest, FromTreeKeepsTheVeryTree) {
    const formula::Expr tree = *formula::parse_formula("max(a1:b3) * 2");
    const Formula f = Formula::from_tree(tree);
    EXPECT_EQ(f.text, "MAX(A1:B3)*2");
    const auto got = f.tree();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->same_tree(tree));
    EXPECT_FALSE(f.array.has_value());
    EXPECT_FALSE(f.dynamic);
}

TEST(FormulaTest, TreeOfTextWithoutTreeIsParsedEachTime) {
    Formula f;
    f.text = "A1*2";  // as read back from a saved form, without its tree
    const auto first = f.tree();
    const auto second = f.tree();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(formula::Expr::eq(*first, *formula::parse_formula("A1*2")));
    EXPECT_FALSE(first->same_tree(*second));
    EXPECT_FALSE(f.parsed_tree.has_value());
}

TEST(FormulaTest, SharedFormulaHandsOutItsTree) {
    const FormulaPtr shared = FormulaPtr::make(Formula::from_text("=A1+B1"));
    const auto tree = shared->tree();
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(tree->same_tree(*shared->parsed_tree));
    EXPECT_EQ(tree->use_count(), 2u);
}

TEST(FormulaTest, ArrayAndDynamicAreSetByTheMaker) {
    Formula f = Formula::from_text("=TRANSPOSE(A1:C1)");
    f.array = RangeRef{{0, 4}, {2, 4}};
    f.dynamic = true;
    const FormulaPtr shared = FormulaPtr::make(std::move(f));
    EXPECT_EQ(shared->array, (RangeRef{{0, 4}, {2, 4}}));
    EXPECT_TRUE(shared->dynamic);
    EXPECT_EQ(shared->text, "TRANSPOSE(A1:C1)");

    // A copy of the record (a write into a shared one) owns its own block.
    Formula copy = *shared;
    EXPECT_TRUE(copy.eq(*shared));
    EXPECT_NE(&*copy.array, &*shared->array);
    copy.array = std::nullopt;
    EXPECT_FALSE(copy.array.has_value());
    EXPECT_EQ(shared->array, (RangeRef{{0, 4}, {2, 4}}));
}

TEST(FormulaTest, Equality) {
    const Formula base = Formula::from_text("=A1+1");
    EXPECT_TRUE(base.eq(Formula::from_text("=a1 + 1")));

    Formula without_tree = base;
    without_tree.parsed_tree.reset();
    EXPECT_FALSE(base.eq(without_tree));
    EXPECT_FALSE(without_tree.eq(base));
    EXPECT_TRUE(without_tree.eq(without_tree));

    Formula dynamic = base;
    dynamic.dynamic = true;
    EXPECT_FALSE(base.eq(dynamic));

    Formula array = base;
    array.array = RangeRef{{0, 0}, {1, 1}};
    EXPECT_FALSE(base.eq(array));
    Formula other_block = array;
    other_block.array = RangeRef{{0, 0}, {1, 2}};
    EXPECT_FALSE(array.eq(other_block));

    // The same text beside a different tree.
    Formula other_tree = base;
    other_tree.parsed_tree = *formula::parse_formula("A1+2");
    EXPECT_FALSE(base.eq(other_tree));
}

}  // namespace
}  // namespace calvix::model
