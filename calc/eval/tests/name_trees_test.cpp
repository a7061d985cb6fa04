// calc/eval/tests/name_trees_test.cpp — defined names parsed once per pass, and
// never served a tree of a text they no longer hold.
#include "calc/eval/name_trees.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "calc/tests/recalc_fixture.h"
#include "model/defined_name.h"

namespace calvix::calc {
namespace {

TEST(NameTreesTest, ParsesEachTextOnce) {
    NameTrees trees;
    const NameTree& first = trees.of("LAMBDA(n,n+A1)");
    const NameTree& again = trees.of(std::string("LAMBDA(n,n+A1)"));
    EXPECT_EQ(&first, &again);
    ASSERT_FALSE(first.tree.empty());
    EXPECT_TRUE(first.tree.same_tree(again.tree));  // parsed once
    EXPECT_TRUE(first.relative);

    const NameTree& absolute = trees.of("Sheet1!$A$1:$B$2,Sheet1!$C$3");  // a union at top
    ASSERT_FALSE(absolute.tree.empty());
    EXPECT_FALSE(absolute.relative);
    EXPECT_NE(&absolute, &first);

    EXPECT_TRUE(trees.of("LAMBDA(n,").tree.empty());  // does not parse
}

// A name redefined between recalculations is read from its new text, whether
// it kept a parsed tree of its old one or never kept one.
TEST(NameTreesTest, RedefinedNameIsReadAnew) {
    for (const bool kept : {true, false}) {
        testing::Document doc;
        model::DefinedName n;
        n.name = "F";
        if (kept) {
            n.set_formula("LAMBDA(x,x+1)");
        } else {
            n.formula = "LAMBDA(x,x+1)";
        }
        doc.wb().names.write().push_back(std::move(n));
        doc.put("A1", "=F(1)+F(2)");
        doc.recalc_all();
        EXPECT_EQ(doc.shown("A1"), "5") << kept;

        doc.wb().names.write()[0].formula = "LAMBDA(x,x*10)";  // text only, as a reader would
        doc.recalc_all();
        EXPECT_EQ(doc.shown("A1"), "30") << kept;

        doc.wb().names.write()[0].formula = "LAMBDA(x,";
        doc.recalc_all();
        EXPECT_EQ(doc.shown("A1"), "#NAME?") << kept;
    }
}

}  // namespace
}  // namespace calvix::calc
