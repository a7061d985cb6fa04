// formula/tests/walk_test.cpp — tests of the tree walkers: visiting order,
// bottom-up rewriting, copies and comparison, and the reference queries.
#include "formula/walk.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/tests/expr_dump.h"

namespace calvix::formula {
namespace {

using testing::dump;

// A failed parse is recorded as a non-fatal failure and an empty tree comes back, so the test
// carries on and reports its other cases instead of dereferencing an empty result.
Expr parse(std::string_view text) {
    auto e = parse_formula(text, false, true);
    EXPECT_TRUE(e.has_value()) << text;
    return e ? *e : Expr();
}

// A short label of one node: its printed text for leaves, its operator or
// name for inner nodes.
std::string label(Node n) {
    // The "op" prefix and the "()" suffix keep inner nodes apart from leaves, so SUM as a function
    // reads "SUM()" while a name of the same spelling would read "SUM". Kinds without a case print
    // their whole text, which suits only nodes whose text is short.
    switch (n.kind()) {
        case ExprKind::Binary:
            return std::string("op") + std::string(binary_op_text(n.binary_op()));
        case ExprKind::Func:
            return std::string(n.name()) + "()";
        case ExprKind::Call:
            return "call";
        case ExprKind::Paren:
            return "paren";
        case ExprKind::Array:
            return "array";
        case ExprKind::Unary:
            return "unary";
        default:
            return formula_text(n);
    }
}

// The expected lists spell out pre-order. In SUM(A1,B1*C1)+D1 the outer "+" comes first, then all
// of SUM down to C1, and D1 last. In LAMBDA(x,x)(1,2) the call node precedes its callee, and the
// callee's parts precede the arguments 1 and 2.
TEST(WalkTest, VisitGoesParentsFirstLeftToRight) {
    const struct {
        const char* formula;
        std::vector<std::string> order;
    } cases[] = {
        {"SUM(A1,B1*C1)+D1", {"op+", "SUM()", "A1", "op*", "B1", "C1", "D1"}},
        {"LAMBDA(x,x)(1,2)", {"call", "LAMBDA()", "x", "x", "1", "2"}},
        {"{1,2;3,4}", {"array", "1", "2", "3", "4"}},
        {"-(A1)%", {"unary", "unary", "paren", "A1"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        // Labels are copied into strings because the parsed tree is a temporary that ends with
        // this statement, while the comparison below still needs them.
        visit(parse(c.formula), [&seen](Node n) { seen.push_back(label(n)); });
        EXPECT_EQ(seen, c.order) << c.formula;
    }
}

// The block scan must never miss a node the walk meets: callers skip a
// formula on its false answer. Names deep in calls, arrays, LAMBDA bodies and
// the rewritten trees' blocks (built from copies) are all found.
TEST(WalkTest, BlockScanFindsEveryNodeTheVisitMeets) {
    // The kind is tested as well as the spelling, so the function in TAX()+1 and the literal "Tax"
    // do not count, and Taxes fails because the whole name must match.
    const auto is_tax = [](Node n) { return n.is(ExprKind::Name) && n.name() == "Tax"; };
    // This walk is the yardstick for the scan: it reaches nodes only through their parents,
    // whereas block_has_node goes through the storage by id.
    const auto visit_finds = [&](const Expr& tree) {
        bool found = false;
        visit(tree, [&](Node n) { found = found || is_tax(n); });
        return found;
    };
    const struct {
        const char* formula;
        bool has_tax;
    } cases[] = {
        {"A1+1", false},
        {"Tax", true},
        {"Tax*A1", true},
        {"SUM(A1:B2,IF(C1,1,MAX(2,Tax)))", true},
        {"LAMBDA(x,x*Tax)(3)", true},
        {"LET(t,2,t*Taxes)", false},
        {"TAX()+1", false},
        {"{1,2;3,4}+Tax", true},
        {"\"Tax\"&A1", false},
    };
    for (const auto& c : cases) {
        const Expr tree = parse(c.formula);
        EXPECT_EQ(visit_finds(tree), c.has_tax) << c.formula;
        EXPECT_EQ(block_has_node(tree, is_tax), c.has_tax) << c.formula;
        // A rewritten tree that kept the name somewhere in its rebuilt block.
        const Expr moved = rewrite(tree, [](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
            // Raising each number forces a rebuild around it. In SUM(A1:B2,IF(C1,1,MAX(2,Tax)))
            // the 1 and 2 become 2 and 3, so MAX, IF and SUM are rebuilt and Tax is copied into
            // the new block. Tax*A1 holds no number and comes back as the same tree.
            if (n.is(ExprKind::Number)) return ctx.builder().number(n.number() + 1);
            return std::nullopt;
        });
        // The check runs one way only: a name the walk finds must be found by the scan, but the
        // scan may also answer for a node the rewritten tree no longer reaches, so a bare "true"
        // from it proves nothing here.
        if (visit_finds(moved)) EXPECT_TRUE(block_has_node(moved, is_tax)) << c.formula;
    }
    // An empty tree has no root to ask for, so the scan has to answer false before it touches any
    // node.
    EXPECT_FALSE(block_has_node(Expr(), is_tax));
}

// This is the post-order counterpart of the visiting test. 1+2+3 groups to the left, so the
// callback sees 1, 2, their "+", then 3 and the outer "+".
TEST(WalkTest, RewriteGoesChildrenFirst) {
    const struct {
        const char* formula;
        std::vector<std::string> order;
    } cases[] = {
        {"SUM(A1,B1*C1)+D1", {"A1", "B1", "C1", "op*", "SUM()", "D1", "op+"}},
        {"LAMBDA(x,x)(1,2)", {"x", "x", "LAMBDA()", "1", "2", "call"}},
        {"{1,2;3,4}", {"1", "2", "3", "4", "array"}},
        {"1+2+3", {"1", "2", "op+", "3", "op+"}},
    };
    for (const auto& c : cases) {
        const Expr tree = parse(c.formula);
        std::vector<std::string> seen;
        const Expr same = rewrite(tree, [&seen](RewriteContext&, Node n) -> std::optional<NodeId> {
            seen.push_back(label(n));
            return std::nullopt;
        });
        EXPECT_EQ(seen, c.order) << c.formula;
        // Nothing changed: the very same shared tree comes back.
        EXPECT_TRUE(same.same_tree(tree)) << c.formula;
    }
}

// Replaces every B1 by #REF! and wraps every C1 in parentheses.
std::optional<NodeId> break_b1_wrap_c1(RewriteContext& ctx, Node n) {
    // Leaving early for other kinds avoids printing whole subtrees. The text is then compared
    // exactly, so $B1 or a B1 with a sheet prefix would be left alone.
    if (!n.is(ExprKind::Ref)) return std::nullopt;
    const std::string text = formula_text(n);
    if (text == "B1") return ctx.builder().error(ErrorKind::Ref);
    // The parentheses need a child id that belongs to the builder, and C1, being an unchanged
    // leaf, still lies in the original tree. take() copies it over and gives that id.
    if (text == "C1") return ctx.builder().paren(ctx.take(n));
    return std::nullopt;
}

TEST(WalkTest, RewriteReplacesNodesAndKeepsTheRest) {
    // The cases cover a change deep in a call, untouched siblings beside a changed one (the text
    // and the array in IF), changes in both the callee and an argument of a call, and a formula
    // where nothing matches.
    const std::pair<const char*, const char*> cases[] = {
        {"SUM(A1,B1*C1)+D1", "SUM(A1,#REF!*(C1))+D1"},
        {"IF(B1,\"x\",{1,2})&A1", "IF(#REF!,\"x\",{1,2})&A1"},
        {"LAMBDA(x,x+C1)(B1)", "LAMBDA(x,x+(C1))(#REF!)"},
        {"A1+A2", "A1+A2"},
    };
    for (const auto& c : cases) {
        const Expr before = parse(c.first);
        const Expr after = rewrite(before, break_b1_wrap_c1);
        EXPECT_EQ(formula_text(after), c.second) << c.first;
        // The formula is parsed afresh for the comparison, so a rewrite that wrote into its shared
        // input would show up as a difference between the two texts.
        EXPECT_EQ(formula_text(before), formula_text(parse(c.first)))
            << "the input tree is never changed";
    }
}

// The node taken belongs neither to the tree being rewritten nor to the builder, which is the last
// of take()'s three cases. Both x leaves ask for it, and the result must hold the sum twice.
TEST(WalkTest, ReplacementsMayComeFromAnotherTree) {
    const Expr part = parse("SUM(1,\"t\")");
    const Expr after =
        rewrite(parse("x+x*2"), [&part](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
            if (n.is(ExprKind::Name)) return ctx.take(part.root());
            return std::nullopt;
        });
    EXPECT_EQ(formula_text(after), "SUM(1,\"t\")+SUM(1,\"t\")*2");
}

// The callback is shown a node the builder has just made, then builds so
// much that the builder moves to a larger buffer, and only then takes the
// node's children: they still read as they were. (The sum of sixty numbers
// has already taken the builder out of its first buffer.)
TEST(WalkTest, NodesShownStayUsableWhileTheCallbackBuilds) {
    std::string numbers;
    // Each number brings its own leading comma, so the string can follow D4 directly in the
    // formula and again in the expected text.
    for (int i = 1; i <= 60; ++i) numbers += "," + std::to_string(i);
    const Expr before = parse("F(B1,SUM(A1,\"t\",Data!C3:D4" + numbers + "))");
    const Expr after = rewrite(before, [](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
        // B1 is the first argument and is replaced before F is shown. That change makes F a
        // rebuilt node in the builder, which is the situation this test needs; without it F would
        // still be shown from the original tree.
        if (n.is(ExprKind::Ref) && formula_text(n) == "B1")
            return ctx.builder().error(ErrorKind::Ref);
        if (!n.is(ExprKind::Func) || n.name() != "F") return std::nullopt;
        ExprBuilder& b = ctx.builder();
        NodeId sum = b.number(0);
        // The loop adds 200 nodes, a number and an addition per round, on top of the starting 0.
        // They are all made before the arguments of n are read.
        for (int i = 0; i < 100; ++i) sum = b.binary(BinaryOp::Add, sum, b.number(1));
        // The arguments are taken in swapped order, so the expected text starts with SUM and has
        // #REF! second. A mix-up of children after the buffer moved would therefore be visible.
        const NodeId args[] = {ctx.take(n.arg(1)), ctx.take(n.arg(0)), b.paren(sum)};
        return b.func("G", args);
    });
    std::string ones = "0";
    for (int i = 0; i < 100; ++i) ones += "+1";
    EXPECT_EQ(formula_text(after),
              "G(SUM(A1,\"t\",Data!C3:D4" + numbers + "),#REF!,(" + ones + "))");
}

TEST(WalkTest, RewriteSharesTheCharactersOfTexts) {
    const Expr before = parse("IF(B1,\"a long text that is shared\",A1)");
    // This is a reference into the tree held by before, so that tree must outlive every use of it
    // below.
    const Value& text = before.root().arg(1).text_value();
    // The count is read before the rewrite and compared as a difference, since how many holders a
    // freshly parsed text has is not the point. Replacing B1 forces the rebuild; without a change
    // the same tree would come back and the count would not move.
    const std::uint32_t uses = text.use_count();
    const Expr after = rewrite(before, break_b1_wrap_c1);
    EXPECT_TRUE(after.root().arg(1).text_value().same_storage(text));
    EXPECT_EQ(text.use_count(), uses + 1);
}

TEST(WalkTest, CloneCopiesAndSharesOnlyTexts) {
    const Expr a = parse("SUM(A1:B2,\"t\")+Data!C3");
    const Expr b = a.clone();
    // Three views are compared: the clone is a separate tree, it is structurally equal, and its
    // dump is identical, which could catch a detail that equality overlooks.
    EXPECT_FALSE(b.same_tree(a));
    EXPECT_TRUE(Expr::eq(a, b));
    EXPECT_EQ(dump(a), dump(b));
    EXPECT_TRUE(
        b.root().left().arg(1).text_value().same_storage(a.root().left().arg(1).text_value()));
}

TEST(WalkTest, EqualityIsStructural) {
    // Function names match whatever their case, but sheet names and table columns do not. Dollar
    // signs, parentheses and the order of corners count too, although (A1) and A1 give the same
    // value and A1:B2 and B2:A1 cover the same cells. F(1,) differs from F(1) by its empty second
    // argument.
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"SUM(A1)", "sum(a1)", true},      {"SUM(A1)", "SUM($A1)", false},
        {"Sheet1!A1", "SHEET1!A1", false}, {"(A1)", "A1", false},
        {"A1:B2", "B2:A1", false},         {"Sales[Amount]", "Sales[amount]", false},
        {"1+2+3", "1+2+3", true},          {"1+2+3", "1+2-3", false},
        {"F(1,)", "F(1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expr::eq(parse(c.a), parse(c.b)), c.equal) << c.a << " vs " << c.b;

    ExprBuilder b;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Expr n1 = b.finish(b.number(nan));
    const Expr n2 = b.finish(b.number(nan));
    // Numbers compare as doubles do, and NaN is unequal to itself, so two trees built alike from
    // NaN are not equal.
    EXPECT_FALSE(Expr::eq(n1, n2));
    EXPECT_TRUE(Expr::eq(b.finish(b.number(0.0)), b.finish(b.number(-0.0))));
}

TEST(WalkTest, RefBounds) {
    // Rows and columns count from 0. The area from {8, 3} to {2, 1} must come out as {2, 1} to {8,
    // 3}, whatever its dollar flags; whole rows run to column 16383 and whole columns to row
    // 1048575.
    const struct {
        RefArea area;
        RangeRef bounds;
    } cases[] = {
        {RefArea::cell({4, 2, false, false}), {{4, 2}, {4, 2}}},
        {RefArea::area({8, 3, false, false}, {2, 1, true, true}), {{2, 1}, {8, 3}}},
        {RefArea::rows(4, 1, false, false), {{1, 0}, {4, 16383}}},
        {RefArea::cols(2, 0, false, true), {{0, 0}, {1048575, 2}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ref_bounds(c.area), c.bounds);
    // The same through the parser: D9:B3 and 5:2.
    EXPECT_EQ(ref_bounds(parse("D9:B3").root().area()), (RangeRef{{2, 1}, {8, 3}}));
    // Rows 5 and 2 are stored as 4 and 1, so the bounds start at row 1 and end at row 4, across
    // every column.
    EXPECT_EQ(ref_bounds(parse("5:2").root().area()), (RangeRef{{1, 0}, {4, 16383}}));
}

TEST(WalkTest, CollectsReferencesInOrder) {
    const auto refs = collect_refs(parse("A1+SUM(Data!B2:C3,A1)+Jan:Mar!3:4+Rate+Sales[X]"));
    // A fatal check, because the lines below index the list. Rate and Sales[X] are not Ref nodes,
    // which leaves four entries, with A1 among them twice.
    ASSERT_EQ(refs.size(), 4u);
    EXPECT_EQ(refs[0], (FormulaRef{SheetTarget::current(), RefArea::cell({0, 0, false, false})}));
    EXPECT_EQ(refs[1], (FormulaRef{SheetTarget::named("Data"),
                                   RefArea::area({1, 1, false, false}, {2, 2, false, false})}));
    EXPECT_EQ(refs[2], refs[0]);
    EXPECT_EQ(refs[3],
              (FormulaRef{SheetTarget::span("Jan", "Mar"), RefArea::rows(2, 3, false, false)}));
    EXPECT_TRUE(collect_refs(parse("1+Rate")).empty());
}

TEST(WalkTest, CollectsFunctionNames) {
    EXPECT_EQ(collect_function_names(parse("IF(SUM(A1)>0,SUM(B1),MAX(C1))")),
              (std::vector<std::string>{"IF", "SUM", "SUM", "MAX"}));
    // The _xlfn. prefix is not part of the collected name, and a LAMBDA that is called on the spot
    // is listed like any other function.
    EXPECT_EQ(collect_function_names(parse("_xlfn.XLOOKUP(1,A:A,B:B)+LAMBDA(x,x)(1)")),
              (std::vector<std::string>{"XLOOKUP", "LAMBDA"}));
    EXPECT_TRUE(collect_function_names(parse("A1+1")).empty());
}

TEST(WalkTest, RelativeReferences) {
    // One missing dollar sign is enough: $A$1:$B2 is relative through its last row and $3:5
    // through its last bound. Names and table columns carry no such flags, so Sales[Amount]+Rate
    // is not relative.
    const struct {
        const char* formula;
        bool relative;
    } cases[] = {
        {"$A$1:$B$2+Rate", false},
        {"$A$1:$B2", true},
        {"$3:$5", false},
        {"$3:5", true},
        {"$A:$C", false},
        {"A$1", true},
        {"$A1", true},
        {"Sales[Amount]+Rate", false},
        {"SUM($A$1,Data!B2)", true},
        {"1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(has_relative_refs(parse(c.formula)), c.relative) << c.formula;
}

}  // namespace
}  // namespace calvix::formula
