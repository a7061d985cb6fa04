// Tests of same_but_placed: moved copies of a tree against other trees.
#include "formula/same_but_placed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "formula/parser.h"
#include "formula/tests/parse_or_fail.h"

namespace calvix::formula {
namespace {

Expr parse(std::string_view text) {
    return testing::parse_or_fail(text);
}

TEST(SameButPlacedTest, MovedCopiesAreAlikeUnlessAReferenceChangesItsReach) {
    struct Move {
        const char* text;
        std::int64_t dr, dc;
        bool same;
    };
    const Move moves[] = {
        {"SUM(A1:C1)+LEN(\"x\")", 5, 0, true},
        {"MAX(E1,F1)-MIN(A1:C1)", 1, 3, true},
        {"AVERAGE(Sheet2!A1:F1)*2", 100, 0, true},
        {"SUM(A:A)+SUM(2:3)+B1", 7, 1, true},
        // A reference with one end fixed grows or shrinks as it moves.
        {"SUM($A$1:A1)", 1, 0, false},
        {"SUM(A1:$C$9)", 0, 1, false},
    };
    for (const Move& m : moves) {
        const Expr tree = parse(m.text);
        const std::optional<Expr> moved = tree.offset_copy(m.dr, m.dc);
        ASSERT_TRUE(moved) << m.text;
        EXPECT_EQ(same_but_placed(tree, *moved), m.same) << m.text;
        EXPECT_EQ(same_but_placed(*moved, tree), m.same) << m.text;
    }
}

TEST(SameButPlacedTest, TreesParsedApart) {
    // Alike when they hold nodes alone that differ only in where their
    // references lie; never with text literals, which each parse holds apart.
    const std::tuple<const char*, const char*, bool> pairs[] = {
        {"A1*2-B1", "A7*2-B7", true},
        {"SUM(A1:C1)", "SUM(B4:D4)", true},
        {"SUM(A1:C1)", "SUM(A1:D1)", false},
        {"SUM(A1:C1)", "MAX(A1:C1)", false},
        {"A1+1", "A1+2", false},
        {"A1+B1", "A1-B1", false},
        {"A1", "$A1", false},
        {"Sheet1!A1", "Sheet2!A1", false},
        {"A1&\"x\"", "A1&\"x\"", false},
    };
    for (const auto& [x, y, same] : pairs)
        EXPECT_EQ(same_but_placed(parse(x), parse(y)), same) << x << " vs " << y;
    EXPECT_FALSE(same_but_placed(Expr(), Expr()));
    EXPECT_FALSE(same_but_placed(parse("A1"), Expr()));
}

// A tree whose references keep their reach wherever it moves: each is
// same_but_placed as the tree moved down or across.
TEST(SameButPlacedTest, SpansStayUnlessAReferenceHasOneEndFixed) {
    const std::pair<const char*, bool> trees[] = {
        {"A1*2", true},         {"SUM(A1:C9)", true},    {"$A1:$A5+1", true},
        {"A$1:C$1*2", true},    {"$B$2:$C$3", true},     {"SUM(A:B)+SUM(3:4)", true},
        {"SUM($A:$B)", true},   {"SUM($A$1:A1)", false}, {"A$1:A5", false},
        {"SUM(A1:$C9)", false}, {"SUM($A:B)", false},    {"SUM($1:2)", false},
        {"LEN(\"x\")+1", true},
    };
    for (const auto& [text, stays] : trees) {
        const Expr tree = parse(text);
        EXPECT_EQ(spans_stay_when_moved(tree), stays) << text;
        if (!stays) continue;
        for (const auto& [dr, dc] : {std::pair{3, 0}, std::pair{0, 2}, std::pair{5, 7}}) {
            const std::optional<Expr> moved = tree.offset_copy(dr, dc);
            ASSERT_TRUE(moved) << text;
            EXPECT_TRUE(same_but_placed(tree, *moved)) << text;
            EXPECT_TRUE(spans_stay_when_moved(*moved)) << text;
        }
    }
    EXPECT_FALSE(spans_stay_when_moved(Expr()));
}

}  // namespace
}  // namespace calvix::formula
