// model/tests/formula_test.cpp — making formulas from text and trees, the
// text kept when a formula does not parse, reading the tree, and equality.
#include "model/cells/formula.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"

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
        EXPECT_EQ(f.text(), c.stored) << c.entered;
        ASSERT_TRUE(f.parsed_tree() != nullptr) << c.entered;
        EXPECT_EQ(f.text(), formula::formula_text(parsed(c.entered))) << c.entered;
        EXPECT_TRUE(formula::Expr::eq(*f.parsed_tree(), parsed(c.entered)));
        EXPECT_FALSE((f.array() != nullptr));
        EXPECT_FALSE(f.dynamic());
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
        EXPECT_EQ(f.text(), c.kept) << c.entered;
        EXPECT_FALSE(f.parsed_tree() != nullptr) << c.entered;
        EXPECT_FALSE(f.tree().has_value()) << c.entered;
        EXPECT_FALSE((f.array() != nullptr));
        EXPECT_FALSE(f.dynamic());
    }
}

TEST(FormulaTest, FromTreeKeepsTheVeryTree) {
    const formula::Expr tree = *formula::parse_formula("max(a1:b3) * 2");
    const Formula f = Formula::from_tree(tree);
    EXPECT_EQ(f.text(), "MAX(A1:B3)*2");
    const auto got = f.tree();
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->same_tree(tree));
    EXPECT_FALSE((f.array() != nullptr));
    EXPECT_FALSE(f.dynamic());
}

TEST(FormulaTest, TreeOfTextWithoutTreeIsParsedEachTime) {
    // As read back from a saved form, without its tree.
    const Formula f = Formula::with_text("A1*2", std::nullopt);
    const auto first = f.tree();
    const auto second = f.tree();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(formula::Expr::eq(*first, *formula::parse_formula("A1*2")));
    EXPECT_FALSE(first->same_tree(*second));
    EXPECT_FALSE(f.parsed_tree() != nullptr);
}

TEST(FormulaTest, SharedFormulaHandsOutItsTree) {
    const FormulaPtr shared = FormulaPtr::make(Formula::from_text("=A1+B1"));
    const auto tree = shared->tree();
    ASSERT_TRUE(tree.has_value());
    EXPECT_TRUE(tree->same_tree(*shared->parsed_tree()));
    EXPECT_EQ(tree->use_count(), 2u);
}

TEST(FormulaTest, ArrayAndDynamicAreSetByTheMaker) {
    Formula f = Formula::from_text("=TRANSPOSE(A1:C1)");
    f.set_array(RangeRef{{0, 4}, {2, 4}});
    f.set_dynamic(true);
    const FormulaPtr shared = FormulaPtr::make(std::move(f));
    ASSERT_NE(shared->array(), nullptr);
    EXPECT_EQ(*shared->array(), (RangeRef{{0, 4}, {2, 4}}));
    EXPECT_TRUE(shared->dynamic());
    EXPECT_EQ(shared->text(), "TRANSPOSE(A1:C1)");

    // A copy of the record (a write into a shared one) owns its own block.
    Formula copy = *shared;
    EXPECT_TRUE(copy.eq(*shared));
    EXPECT_NE(copy.array(), shared->array());
    copy.set_array(std::nullopt);
    EXPECT_EQ(copy.array(), nullptr);
    EXPECT_TRUE(copy.dynamic());
    ASSERT_NE(shared->array(), nullptr);
    EXPECT_EQ(*shared->array(), (RangeRef{{0, 4}, {2, 4}}));
}

// A text kept as given (a saved form's, a defined name's) stays beside the
// tree only while the tree prints otherwise.
TEST(FormulaTest, GivenTextStaysBesideItsTreeWhenItPrintsOtherwise) {
    struct Case {
        std::string_view given;
        std::string_view text;
    };
    const std::vector<Case> cases = {
        {"sum( a1:a3 )", "sum( a1:a3 )"},
        {"SUM(A1:A3)", "SUM(A1:A3)"},
        {"1+(", "1+("},  // no tree to set: the text stays
    };
    for (const Case& c : cases) {
        Formula f = Formula::with_text(c.given, std::nullopt);
        f.set_dynamic(true);
        EXPECT_EQ(f.parsed_tree(), nullptr);
        if (auto tree = f.tree()) f.set_tree(std::move(*tree));
        EXPECT_EQ(f.text(), c.text) << c.given;
        EXPECT_TRUE(f.dynamic()) << c.given;
        EXPECT_EQ(f.parsed_tree() != nullptr, c.given != "1+(") << c.given;
    }
}

// Copies and moves carry the rare parts (a kept text, an array block) and
// the tree; the record moved from is left an empty formula.
TEST(FormulaTest, CopiesAndMovesCarryEveryPart) {
    static_assert(FormulaPtr::kBoxBytes == 16);
    Formula with_parts = Formula::with_text("a1 + 1", *formula::parse_formula("A1+1"));
    with_parts.set_array(RangeRef{{1, 1}, {2, 1}});
    Formula plain = Formula::from_text("=B1*2");
    for (Formula* original : {&with_parts, &plain}) {
        const Formula copy = *original;
        EXPECT_TRUE(copy.eq(*original));
        Formula assigned = Formula::from_text("=7");
        assigned = copy;
        EXPECT_TRUE(assigned.eq(*original));
        Formula moved = std::move(assigned);
        EXPECT_TRUE(moved.eq(*original));
        EXPECT_EQ(assigned.text(), "");
        EXPECT_EQ(assigned.parsed_tree(), nullptr);
        EXPECT_EQ(assigned.array(), nullptr);
        moved = Formula::from_text("=C1");
        EXPECT_EQ(moved.text(), "C1");
        EXPECT_EQ(moved.array(), nullptr);
    }
    EXPECT_EQ(with_parts.text(), "a1 + 1");
    ASSERT_NE(with_parts.array(), nullptr);
    // Clearing the block keeps the text as given.
    with_parts.set_array(std::nullopt);
    EXPECT_EQ(with_parts.text(), "a1 + 1");
    EXPECT_EQ(with_parts.array(), nullptr);
}

TEST(FormulaTest, Equality) {
    const Formula base = Formula::from_text("=A1+1");
    EXPECT_TRUE(base.eq(Formula::from_text("=a1 + 1")));

    const Formula without_tree = Formula::with_text(base.text(), std::nullopt);
    EXPECT_FALSE(base.eq(without_tree));
    EXPECT_FALSE(without_tree.eq(base));
    EXPECT_TRUE(without_tree.eq(without_tree));

    Formula dynamic = base;
    dynamic.set_dynamic(true);
    EXPECT_FALSE(base.eq(dynamic));

    Formula array = base;
    array.set_array(RangeRef{{0, 0}, {1, 1}});
    EXPECT_FALSE(base.eq(array));
    Formula other_block = array;
    other_block.set_array(RangeRef{{0, 0}, {1, 2}});
    EXPECT_FALSE(array.eq(other_block));

    // The same text beside a different tree.
    const Formula other_tree = Formula::with_text(base.text(), *formula::parse_formula("A1+2"));
    EXPECT_FALSE(base.eq(other_tree));
}

// A tree moved from another cell's (a formula filled down or across) is kept
// in the record with its move, sharing the source's block: every way a
// record is read, copied, moved, given rare parts and freed sees the moved
// tree, and nothing of the block is kept once the records are gone.
TEST(FormulaTest, MovedTreesAreKeptInTheRecord) {
    struct Move {
        std::int64_t dr, dc;
    };
    const std::int64_t far = formula::detail::kMaxPlacedColMove;
    const Move moves[] = {
        {1, 0},    {-1, 0},      {999'999, 0},   {5, far},
        {5, -far}, {0, far + 1}, {-3, -far - 1}, {2, formula::detail::kMaxColMove + 1}};
    // References far enough from the grid's edges for every move.
    const char* const texts[] = {"WA9+1", "SUM(WB9:WC12)*$A$1", "IF(WD9>0,\"kept\",WE9:WE10)",
                                 "Sheet2!WF9&WG$8"};
    for (const char* text : texts) {
        const formula::Expr source = parsed(text);
        for (const Move& m : moves) {
            const std::string what =
                std::string(text) + " by " + std::to_string(m.dr) + "," + std::to_string(m.dc);
            const std::optional<formula::Expr> moved = source.offset_copy(m.dr, m.dc);
            ASSERT_TRUE(moved) << what;
            const std::string want = formula::formula_text(*moved);
            ASSERT_EQ(want, formula::formula_text(*source.offset_block_copy(m.dr, m.dc))) << what;
            const std::uint32_t holds = source.use_count();
            std::optional<formula::Expr> copied;
            {
                Formula f = Formula::from_tree(*moved);
                EXPECT_EQ(f.text(), want) << what;
                // Kept in the record, the moved tree needs no record of its
                // own (moved further across than the record holds, it does).
                const bool placed = std::abs(m.dc) <= far;
                EXPECT_EQ(f.parsed_tree()->heap_bytes(),
                          placed ? source.heap_bytes() : moved->heap_bytes())
                    << what;
                EXPECT_TRUE(f.prints_as(*moved)) << what;
                EXPECT_TRUE(formula::Expr::eq(*f.parsed_tree(), *moved)) << what;
                copied = f.tree();
                ASSERT_TRUE(copied) << what;
                f.set_dynamic(true);
                EXPECT_EQ(f.text(), want) << what;
                const Formula copy = f;
                EXPECT_TRUE(copy.eq(f)) << what;
                EXPECT_TRUE(copy.dynamic()) << what;
                Formula taken = std::move(f);
                EXPECT_EQ(taken.text(), want) << what;
                EXPECT_EQ(f.parsed_tree(), nullptr) << what;
                // Rare parts keep the tree as a moved tree of its own, and
                // give it back when they go.
                taken.set_array(RangeRef{{0, 0}, {1, 1}});
                EXPECT_EQ(taken.text(), want) << what;
                taken.set_array(std::nullopt);
                EXPECT_EQ(taken.text(), want) << what;
                EXPECT_TRUE(taken.dynamic()) << what;
                taken.set_tree(*source.offset_copy(1, 1));
                EXPECT_EQ(taken.text(), formula::formula_text(*source.offset_copy(1, 1))) << what;
                EXPECT_EQ(copy.text(), want) << what;
            }
            // The copy taken out outlives the records.
            EXPECT_EQ(formula::formula_text(*copied), want) << what;
            copied.reset();
            EXPECT_EQ(source.use_count(), holds) << what;
        }
    }
}

// Two records placed from one block with different moves are different
// trees; a record's tree handed out is the same tree as the record's.
TEST(FormulaTest, PlacedTreesAreToldApartByTheirMoves) {
    const formula::Expr source = parsed("A1*2");
    const Formula down = Formula::from_tree(*source.offset_copy(1, 0));
    const Formula further = Formula::from_tree(*source.offset_copy(2, 0));
    const Formula again = Formula::from_tree(*source.offset_copy(1, 0));
    EXPECT_FALSE(down.parsed_tree()->same_tree(*further.parsed_tree()));
    EXPECT_TRUE(down.parsed_tree()->same_tree(*again.parsed_tree()));
    EXPECT_TRUE(down.tree()->same_tree(*down.tree()));
    EXPECT_FALSE(down.eq(further));
    EXPECT_TRUE(down.eq(again));
    EXPECT_EQ(down.parsed_tree()->root().store(), source.root().store());
}

// A formula made from a tree and a move is the one made from the moved tree:
// the same text and tree, sharing the source's block exactly where that one
// does, holding as much, and giving back every hold on the block it took.
TEST(FormulaTest, FromAMovedTreeIsFromTheTreeMoved) {
    struct Move {
        std::int64_t dr, dc;
    };
    const std::int64_t far = formula::detail::kMaxPlacedColMove;
    const Move moves[] = {{0, 0},
                          {1, 0},
                          {-1, 0},
                          {999'999, 0},
                          {5, far},
                          {5, -far},
                          {0, far + 1},
                          {-3, -far - 1},
                          {-9, -9'000},
                          {2'000'000, 0},
                          {2, formula::detail::kMaxColMove + 1}};
    const formula::Expr plain = parsed("WA9+1");
    const formula::Expr sources[] = {plain,
                                     parsed("SUM(WB9:WC12)*$A$1&\"t\""),
                                     parsed("$A$1*2"),
                                     *plain.offset_copy(4, 0),
                                     *plain.offset_copy(-2, 3),
                                     *Formula::from_tree(*plain.offset_copy(7, 0)).tree()};
    for (const formula::Expr& source : sources) {
        for (const Move& m : moves) {
            const std::string what = formula::formula_text(source) + " by " + std::to_string(m.dr) +
                                     "," + std::to_string(m.dc);
            const std::uint32_t holds = source.use_count();
            {
                const Formula made = Formula::from_moved_tree(source, m.dr, m.dc);
                const Formula wanted = Formula::from_tree(formula::offset_refs(source, m.dr, m.dc));
                EXPECT_TRUE(made.eq(wanted)) << what;
                EXPECT_EQ(made.text(), wanted.text()) << what;
                ASSERT_NE(made.parsed_tree(), nullptr) << what;
                EXPECT_TRUE(formula::Expr::eq(*made.parsed_tree(), *wanted.parsed_tree())) << what;
                EXPECT_EQ(made.parsed_tree()->moved(), wanted.parsed_tree()->moved()) << what;
                EXPECT_EQ(made.parsed_tree()->root().store() == source.root().store(),
                          wanted.parsed_tree()->root().store() == source.root().store())
                    << what;
                EXPECT_EQ(made.parsed_tree()->heap_bytes(), wanted.parsed_tree()->heap_bytes())
                    << what;
                const Formula copy = made;
                EXPECT_TRUE(copy.eq(wanted)) << what;
            }
            EXPECT_EQ(source.use_count(), holds) << what;
        }
    }
}

}  // namespace
}  // namespace calvix::model
