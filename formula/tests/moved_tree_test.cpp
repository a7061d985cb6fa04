// formula/tests/moved_tree_test.cpp — trees moved by offset_copy, which share
// their source's block and carry the move, held against the same moves
// written into a block of their own (offset_block_copy): every reader must
// see the same tree through both, for every kind of reference, "$" flags,
// sheet parts, and moves to the grid's edges and beyond.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/limits.h"
#include "formula/expr.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "formula/same_but_placed.h"
#include "formula/tests/expr_dump.h"
#include "formula/tests/parse_or_fail.h"
#include "formula/walk.h"

namespace calvix::formula {
namespace {

Expr tree_from(std::string_view text) {
    return testing::parse_or_fail(text);
}

// Formulas with every kind of reference and of node around them.
constexpr std::string_view kMovedFormulas[] = {
    "A1",
    "B2+C3*2",
    "$A$1+A$1+$A1+A1",
    "SUM(A1:C4)",
    "SUM($A1:C$4)+SUM(D9:B3)",
    "SUM($A$1:A1)",
    "SUM(A:A)+SUM($B:C)+SUM(D:$D)",
    "SUM(2:3)+SUM($5:7)+SUM(9:$9)",
    "Sheet2!A1+'My Sheet'!$B2:C$3",
    "SUM(Jan:Mar!B2:B9)+'Q 1:Q 4'!A1",
    "Rate*A1+Book!Rate",
    "SUM(Sales[Q1])+Sales[@Amount]+A1",
    "{1,2;3,\"x\"}*A1:B2",
    "IF(A1>0,VLOOKUP(B1,$D$1:E9,2,FALSE),\"none\")&TEXT(C1,\"0.0\")",
    "-A1%+(B1^2)-@C1:C3",
    "A1#+SUM(B1.:.B9)+SUM(C1:.C9)",
    "INDEX(A1:B9,2,1):C5",
    "(A1:B2 B1:C3)",
    "SUM((A1,B2:C3))",
    "LAMBDA(x,x*A1)(B2)",
    "LET(v,A1:A9,SUM(v)+COUNT(v))",
    "OFFSET(A1,1,1)+INDIRECT(\"B\"&ROW())",
    "SUM(XFD1:XFD2)+A1048576",
    "$XFD$1048576+1",
    "\"text only\"&TRUE",
};

struct MoveCase {
    std::int64_t dr, dc;
};

// Moves inside the grid, to its edges and beyond it, and huge ones.
constexpr MoveCase kMoveCases[] = {
    {0, 0},
    {1, 0},
    {0, 1},
    {-1, 0},
    {0, -1},
    {7, 3},
    {-2, -1},
    {1048575, 0},
    {0, 16383},
    {1048570, 16380},
    {-1048575, -16383},
    {1048576, 0},
    {0, 16384},
    {std::int64_t{1} << 40, 0},
    {0, -(std::int64_t{1} << 40)},
};

std::string text_or_none(const std::optional<Expr>& e) {
    return e ? formula_text(*e) : std::string("(none)");
}

// Every number literal plus one: a rewrite that leaves the references to
// the copies of untouched subtrees.
Expr numbers_up(const Expr& tree) {
    return rewrite(tree, [](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
        if (!n.is(ExprKind::Number)) return std::nullopt;
        return ctx.builder().number(n.number() + 1);
    });
}

// What every reader sees of a moved tree, `lazy` against `eager`.
void expect_moved_alike(const Expr& lazy, const Expr& eager, const std::string& what) {
    EXPECT_EQ(formula_text(lazy), formula_text(eager)) << what;
    EXPECT_EQ(testing::dump(lazy), testing::dump(eager)) << what;
    EXPECT_TRUE(Expr::eq(lazy, eager)) << what;
    EXPECT_TRUE(Expr::eq(eager, lazy)) << what;
    EXPECT_EQ(collect_refs(lazy), collect_refs(eager)) << what;
    EXPECT_EQ(has_relative_refs(lazy), has_relative_refs(eager)) << what;
    EXPECT_EQ(lazy.node_count(), eager.node_count()) << what;
    EXPECT_TRUE(same_but_placed(lazy, eager)) << what;
    EXPECT_TRUE(same_but_placed(eager, lazy)) << what;
    // The whole-block scans see every node as the walk does.
    const auto holds_ref_at = [](const Expr& tree, const FormulaRef& ref) {
        return block_has_node(tree, [&ref](Node n) {
            return n.is(ExprKind::Ref) && n.area() == ref.area && n.sheet() == ref.sheet;
        });
    };
    for (const FormulaRef& ref : collect_refs(eager)) EXPECT_TRUE(holds_ref_at(lazy, ref)) << what;
    // A deep copy writes the moved coordinates in.
    const Expr cloned = lazy.clone();
    EXPECT_NE(cloned.root().store(), lazy.root().store()) << what;
    EXPECT_FALSE(cloned.root().moved()) << what;
    EXPECT_EQ(testing::dump(cloned), testing::dump(eager)) << what;
    // Copying a subtree into a builder writes them in too.
    ExprBuilder b;
    const Node top = lazy.root();
    const Node part = top.child_count() > 0 ? top.child(top.child_count() - 1) : top;
    const Node eager_top = eager.root();
    const Node eager_part =
        eager_top.child_count() > 0 ? eager_top.child(eager_top.child_count() - 1) : eager_top;
    const Expr copied = b.finish(b.copy(part));
    EXPECT_EQ(formula_text(copied), formula_text(eager_part)) << what;
    EXPECT_FALSE(copied.root().moved()) << what;
    // Rewrites: one rebuilding around the references, the structural edits
    // (patched in place or rebuilt), sheet renames and wrapping moves.
    EXPECT_EQ(formula_text(numbers_up(lazy)), formula_text(numbers_up(eager))) << what;
    const SheetEdit edits[] = {
        SheetEdit::InsertLines{3, 2, false},
        SheetEdit::DeleteLines{1, 3, true},
        SheetEdit::DeleteLines{0, 1, false},
        SheetEdit::MoveBlock{{{0, 0}, {9, 3}}, {20, 5}},
        SheetEdit::InsertCells{{{2, 1}, {4, 2}}, true},
        SheetEdit::MoveToSheet{"Other", {{0, 0}, {5, 5}}, {1, 1}},
    };
    for (const SheetEdit& edit : edits) {
        const Expr x = adjust_refs_for_edit(lazy, "Sheet1", "Sheet1", edit);
        const Expr y = adjust_refs_for_edit(eager, "Sheet1", "Sheet1", edit);
        EXPECT_EQ(formula_text(x), formula_text(y)) << what << " edit " << edit.kind.index();
        EXPECT_TRUE(Expr::eq(x, y)) << what << " edit " << edit.kind.index();
    }
    EXPECT_EQ(formula_text(rename_sheet_refs(lazy, "Sheet2", "S2")),
              formula_text(rename_sheet_refs(eager, "Sheet2", "S2")))
        << what;
    EXPECT_EQ(formula_text(offset_refs_wrapping(lazy, kMaxRows - 3, 5)),
              formula_text(offset_refs_wrapping(eager, kMaxRows - 3, 5)))
        << what;
}

TEST(MovedTreeTest, SharedMovesReadAsWrittenOnes) {
    for (const std::string_view text : kMovedFormulas) {
        const Expr tree = tree_from(text);
        for (const MoveCase& m : kMoveCases) {
            const std::string what =
                std::string(text) + " by " + std::to_string(m.dr) + "," + std::to_string(m.dc);
            const std::optional<Expr> lazy = tree.offset_copy(m.dr, m.dc);
            const std::optional<Expr> eager = tree.offset_block_copy(m.dr, m.dc);
            ASSERT_EQ(lazy.has_value(), eager.has_value()) << what;
            if (!lazy) continue;
            // The move shares the source's block (only its record is new)
            // unless it moves by more columns than a Node carries.
            if (std::abs(m.dc) <= detail::kMaxColMove) {
                EXPECT_EQ(lazy->root().store(), tree.root().store()) << what;
            }
            EXPECT_EQ(lazy->same_tree(tree), Expr::eq(*eager, tree)) << what;
            expect_moved_alike(*lazy, *eager, what);
            EXPECT_EQ(same_but_placed(tree, *lazy), same_but_placed(tree, *eager)) << what;
            // offset_refs, which makes a reference that leaves the grid #REF!,
            // gives the moved tree itself.
            EXPECT_EQ(formula_text(offset_refs(tree, m.dr, m.dc)), formula_text(*eager)) << what;
        }
    }
}

TEST(MovedTreeTest, MovesOfMovedTreesAddUp) {
    const MoveCase seconds[] = {{3, 2},
                                {-4, -1},
                                {1048575, 0},
                                {-1048575, -16383},
                                {0, 16383},
                                {std::int64_t{1} << 40, 0},
                                {0, -(std::int64_t{1} << 40)}};
    for (const std::string_view text : kMovedFormulas) {
        const Expr tree = tree_from(text);
        for (const MoveCase& first : kMoveCases) {
            const std::optional<Expr> lazy = tree.offset_copy(first.dr, first.dc);
            const std::optional<Expr> eager = tree.offset_block_copy(first.dr, first.dc);
            if (!lazy) continue;
            for (const MoveCase& m : seconds) {
                const std::string what = std::string(text) + " by " + std::to_string(first.dr) +
                                         "," + std::to_string(first.dc) + " then " +
                                         std::to_string(m.dr) + "," + std::to_string(m.dc);
                const std::optional<Expr> lazy2 = lazy->offset_copy(m.dr, m.dc);
                const std::optional<Expr> eager2 = eager->offset_block_copy(m.dr, m.dc);
                ASSERT_EQ(text_or_none(lazy2), text_or_none(eager2)) << what;
                if (!lazy2) continue;
                if (std::abs(first.dc + m.dc) <= detail::kMaxColMove) {
                    EXPECT_EQ(lazy2->root().store(), tree.root().store()) << what;
                }
                expect_moved_alike(*lazy2, *eager2, what);
                // Two moves of one block against the same two moves copied.
                EXPECT_EQ(same_but_placed(*lazy, *lazy2), same_but_placed(*eager, *eager2)) << what;
            }
            // Moved back where it came from, it is its source's tree again
            // (a copy's, equal to it).
            const std::optional<Expr> back = lazy->offset_copy(-first.dr, -first.dc);
            ASSERT_TRUE(back) << text;
            if (lazy->root().store() == tree.root().store()) {
                EXPECT_TRUE(back->same_tree(tree)) << text << " by " << first.dr << "," << first.dc;
            } else {
                EXPECT_TRUE(Expr::eq(*back, tree)) << text << " by " << first.dr << "," << first.dc;
            }
        }
    }
}

TEST(MovedTreeTest, HandlesShareTheRecordAndKeepTheBlock) {
    std::optional<Expr> moved;
    {
        const Expr tree = tree_from("SUM(A1:B2)+\"kept\"");
        moved = tree.offset_copy(4, 1);
        ASSERT_TRUE(moved);
        EXPECT_EQ(tree.use_count(), 2u);  // the tree, and the moved tree's hold on it
        EXPECT_EQ(moved->use_count(), 1u);
        const Expr again = *moved;
        EXPECT_TRUE(again.same_tree(*moved));
        EXPECT_EQ(moved->use_count(), 2u);
        // Moving along an axis no relative part follows changes nothing.
        const Expr fixed = tree_from("$A1+SUM($B2:$C9)");
        EXPECT_FALSE(fixed.offset_copy(1, 0)->same_tree(fixed));
        const std::optional<Expr> rows_only = fixed.offset_copy(1, 0);
        EXPECT_TRUE(rows_only->offset_copy(0, 0)->same_tree(*rows_only));
        EXPECT_TRUE(rows_only->offset_copy(0, 7)->same_tree(*rows_only));
    }
    // The source's handle is gone; the moved tree still reads its block.
    EXPECT_EQ(formula_text(*moved), "SUM(B5:C6)+\"kept\"");
    EXPECT_EQ(moved->use_count(), 1u);
    Expr taken = std::move(*moved);
    EXPECT_TRUE(moved->empty());
    EXPECT_EQ(formula_text(taken), "SUM(B5:C6)+\"kept\"");
}

TEST(MovedTreeTest, WideColumnMovesAreCopies) {
    const Expr tree = tree_from("SUM($A1:B2)+C$3");
    const std::int64_t wide = detail::kMaxColMove + 1;
    const std::optional<Expr> moved = tree.offset_copy(2, wide);
    ASSERT_TRUE(moved);
    EXPECT_NE(moved->root().store(), tree.root().store());
    EXPECT_FALSE(moved->root().moved());
    EXPECT_EQ(formula_text(*moved), "SUM($A3:AML4)+AMM$3");
    // A shared move that adds up past the limit becomes a copy too; the
    // copy moves within the limit as any tree does.
    const std::optional<Expr> near = tree.offset_copy(0, detail::kMaxColMove);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->root().store(), tree.root().store());
    const std::optional<Expr> past = near->offset_copy(0, 1);
    ASSERT_TRUE(past);
    EXPECT_NE(past->root().store(), tree.root().store());
    EXPECT_EQ(formula_text(*past), formula_text(*tree.offset_block_copy(0, wide)));
    EXPECT_EQ(past->offset_copy(0, -1)->root().store(), past->root().store());
    EXPECT_TRUE(Expr::eq(*past->offset_copy(0, -wide), tree));
}

TEST(MovedTreeTest, TreesWithNothingThatMovesAreShared) {
    const std::tuple<std::string_view, std::int64_t, std::int64_t> cases[] = {
        {"$A$1+1", 5, 5},   {"$A1", 0, 9},      {"A$1", 9, 0},
        {"SUM(3:3)", 0, 4}, {"SUM(C:C)", 4, 0}, {"\"x\"&Rate", 100, 100},
    };
    for (const auto& [text, dr, dc] : cases) {
        const Expr tree = tree_from(text);
        const std::optional<Expr> moved = tree.offset_copy(dr, dc);
        ASSERT_TRUE(moved) << text;
        EXPECT_TRUE(moved->same_tree(tree)) << text;
    }
}

}  // namespace
}  // namespace calvix::formula
