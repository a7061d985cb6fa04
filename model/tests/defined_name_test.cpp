// model/tests/defined_name_test.cpp — the parsed formula a defined name
// keeps: made from the present text only, absent for a text that does not
// parse, and no part of a name's equality.
#include "model/defined_name.h"

#include <gtest/gtest.h>

#include "formula/printer.h"

namespace calvix::model {
namespace {

TEST(DefinedNameTest, KeepsTheTreeOfItsPresentFormula) {
    DefinedName name;
    name.name = "Two";
    EXPECT_EQ(name.kept_formula(), nullptr);
    name.set_formula("=Sheet1!$A$1:$A$2,Sheet1!$C$1");  // a union at the top parses
    const Formula* kept = name.kept_formula();
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(kept->parsed_tree() != nullptr);
    EXPECT_EQ(kept->text(), name.formula);

    name.formula = "=1";  // written without parsing: the old tree is not this text's
    EXPECT_EQ(name.kept_formula(), nullptr);
    name.keep_parsed();
    ASSERT_NE(name.kept_formula(), nullptr);
    EXPECT_EQ(formula::formula_text(*name.kept_formula()->parsed_tree()), "1");

    name.set_formula("=1+");
    ASSERT_NE(name.kept_formula(), nullptr);
    EXPECT_EQ(name.kept_formula()->parsed_tree(), nullptr);
}

TEST(DefinedNameTest, EqualityIgnoresTheKeptTree) {
    DefinedName a{"Rate", std::nullopt, "0.2", "", false, {}};
    DefinedName b = a;
    b.keep_parsed();
    EXPECT_EQ(a, b);
    b.comment = "tax";
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace calvix::model
