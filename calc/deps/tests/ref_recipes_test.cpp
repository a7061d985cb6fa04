// calc/deps/tests/ref_recipes_test.cpp — the references of moved trees read
// from their block's recipe are the ones collecting each tree gives, and
// only trees that keep to the recipes' rule get one.
#include "calc/deps/ref_recipes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/deps/reference_collection.h"
#include "formula/parser.h"
#include "formula/rewrite.h"
#include "model/cells/formula.h"
#include "model/sheet.h"

namespace calvix::calc {
namespace {

struct Sheets {
    std::vector<model::SheetPtr> sheets;
    Sheets() {
        for (const char* name : {"Sheet1", "Sheet2"}) sheets.push_back(model::SheetPtr::make(name));
    }
};

bool same_areas(std::span<const Area> a, std::span<const Area> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Area& x, const Area& y) {
        return x.sheet == y.sheet && x.range() == y.range();
    });
}

// Formulas filled down and across from one written at E20: each move of
// the first tree, placed in a formula record as a file's reader keeps it,
// is filed as a rebuild files it (its recipe's areas when there are some,
// else collected and learnt from) and checked against collecting it.
// How many of the formulas' trees were moved (a move that changes nothing
// leaves the tree as it is), and how many of those the recipe gave.
struct Reads {
    int moved = 0;
    int read = 0;
};
Reads recipe_reads(const std::string& text) {
    const Sheets book;
    auto parsed = formula::parse_formula(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    if (!parsed) return {};
    const formula::Expr first = *parsed;
    RefRecipes recipes;
    RefCollector collector;
    Reads reads;
    const struct {
        int dr, dc;
    } moves[] = {{1, 0}, {2, 0}, {7, 1}, {3, 0}, {40, 2}, {1, 0}, {19, 4}, {1000, 3}};
    for (const auto& [dr, dc] : moves) {
        const model::Formula placed =
            model::Formula::from_tree(formula::offset_refs(first, dr, dc));
        const formula::Expr& tree = *placed.parsed_tree();
        if (tree.moved()) ++reads.moved;
        const CollectedRefs& want = collector.collect(tree, 0, book.sheets);
        if (const auto got = recipes.areas(tree, 0)) {
            ++reads.read;
            EXPECT_FALSE(want.is_volatile) << text;
            EXPECT_TRUE(same_areas(*got, want.areas)) << text << " moved " << dr << "," << dc;
        } else {
            recipes.learn(tree, 0, want.areas, want.is_volatile);
        }
    }
    return reads;
}

TEST(RefRecipes, MovedTreesOfPlainShapesReadTheirRecipe) {
    for (const char* text :
         {"=A1+1", "=$A$1*2+A21", "=SUM(A20:C20)", "=SUM(D19:E20)/2", "=AVERAGE(A20:F20)",
          "=MAX(E20,F20)-MIN(A20:C20)+G19", "=SUM(A:A)+B$3", "=SUM(3:5)-COUNT($B20:C$40)",
          "=IF(A1>0,\"yes\",FALSE)", "=ROUND(-A1%,2)&\"x\"", "=SUM(A1,,B2)", "=SUM({1,2;3,4},A1)",
          "=(A1)+-B2", "=SUMIF(A1:A9,\">1\")", "=A1:.B9+1"}) {
        const Reads reads = recipe_reads(text);
        // Every moved tree after the first, which the recipe is learnt from.
        EXPECT_GE(reads.moved, 4) << text;
        EXPECT_EQ(reads.read, reads.moved - 1) << text;
    }
}

TEST(RefRecipes, OtherShapesAreCollectedEveryTime) {
    for (const char* text : {
             "=SUMIF(A1:A9,\">1\",B1)",        // the sum range takes the criteria's shape
             "=RAND()+A1", "=OFFSET(A1,1,1)",  // volatile
             "=INDIRECT(\"A1\")", "=SUM(A1:INDEX(B1:B9,2))",  // a range operator
             "=Sheet2!A1+1", "=SUM(Sheet1:Sheet2!A1)",        // other sheets
             "=Rate*A1", "=LAMBDA(x,x+1)(A1)", "=NOSUCHFUNCTION(A1)",
             "=A1+A2+A3+A4+A5+A6+A7+A8+A9+A10+A11+A12+A13+A14+A15+A16+A17",  // many references
         }) {
        EXPECT_EQ(recipe_reads(text).read, 0) << text;
    }
}

// A tree that is not moved has a block of its own: it is neither read from
// a recipe nor learnt from.
TEST(RefRecipes, TreesNotMovedAreLeftAlone) {
    const Sheets book;
    RefRecipes recipes;
    RefCollector collector;
    const formula::Expr tree = *formula::parse_formula("=A1+B2");
    for (int i = 0; i < 3; ++i) {
        const CollectedRefs& refs = collector.collect(tree, 0, book.sheets);
        EXPECT_FALSE(recipes.areas(tree, 0).has_value());
        recipes.learn(tree, 0, refs.areas, refs.is_volatile);
    }
}

}  // namespace
}  // namespace calvix::calc
