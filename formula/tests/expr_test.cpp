// Tests of the expression tree: node payloads through the builder, fixed
// codes, sharing, deep copies, structural equality, compaction, and long
// chains on a thread with a 64 KiB stack.
#include "formula/expr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/limits.h"
#include "core/tests/small_stack.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/tests/expr_dump.h"
#include "formula/tests/parse_or_fail.h"

namespace calvix::formula {
namespace {

using testing::dump;

// Checks the expression tree from two sides: texts go through this helper, and trees that need
// exact payloads or shapes are put together with ExprBuilder, whose node ids become an Expr at
// finish. Results are mostly compared as dump text, so that one line states a whole shape;
// same_tree, use_count, node_count and heap_bytes cover what a dump cannot show. Several tests go
// on using a builder after finish, with new ids for the next tree. The last test works on a small
// stack and checks its results afterwards, through captured variables.
Expr parse(std::string_view text) {
    return testing::parse_or_fail(text);
}

// The enum values are pinned because code relies on them as numbers: dump_node indexes a table by
// UnaryOp, and the loop below turns integers into BinaryOp. Inserting a value before a checked one
// shifts it and fails here.
TEST(ExprTest, FixedCodes) {
    EXPECT_EQ(static_cast<int>(ExprKind::Number), 0);
    EXPECT_EQ(static_cast<int>(ExprKind::Ref), 5);
    EXPECT_EQ(static_cast<int>(ExprKind::Paren), 13);
    EXPECT_EQ(Expr::Missing, ExprKind::Missing);
    EXPECT_EQ(static_cast<int>(UnaryOp::Neg), 3);
    EXPECT_EQ(static_cast<int>(UnaryOp::Spill), 7);
    EXPECT_EQ(trim_op(TrimKind::All), UnaryOp::TrimAll);
    EXPECT_EQ(trim_kind(UnaryOp::TrimTrailing), TrimKind::Trailing);
    EXPECT_TRUE(is_trim(UnaryOp::TrimLeading));
    EXPECT_FALSE(is_trim(UnaryOp::Neg));
    EXPECT_EQ(static_cast<int>(BinaryOp::Range), 12);
    EXPECT_EQ(static_cast<int>(BinaryOp::Intersect), 14);
    EXPECT_EQ(static_cast<int>(StructSpecial::ThisRow), 4);
    const char* texts[] = {"+", "-", "*",  "/",  "^", "&", "=", "<>",
                           "<", ">", "<=", ">=", ":", ",", " "};
    // The position in the list is the operator's code: entry 12 is ":" and entry 14 the blank,
    // matching Range and Intersect above. A raised kBinaryOpCount needs a further text, or the
    // loop runs past the array.
    for (int i = 0; i < kBinaryOpCount; ++i)
        EXPECT_EQ(binary_op_text(static_cast<BinaryOp>(i)), texts[i]);
}

// Builds at least one node of each kind that dump_node handles and reads the payloads back from
// the finished tree, as dump text and through the accessors.
TEST(ExprTest, PayloadsSurviveSealing) {
    ExprBuilder b;
    const NodeId num = b.number(-0.25);
    const NodeId txt = b.text("it's \"x\"");
    const NodeId yes = b.boolean(true);
    const NodeId err = b.error(ErrorKind::GettingData);
    const NodeId arr = b.array(1, 2, std::vector<NodeId>{b.number(1), b.text("a")});
    // The braces hold row, column, row absolute, column absolute. The last row and column with
    // only the row absolute come out as XFD$1048576.
    const NodeId last_cell =
        b.ref(SheetTarget::named("Data"), RefArea::cell({kLastRow, kLastCol, true, false}));
    // The start lies below and to the right of the end. The dump $D9:B$3 shows that the corners
    // are kept as given, and rows(4, 1) likewise stays 5:2.
    const NodeId area = b.ref(SheetTarget::span("Jan", "Mar"),
                              RefArea::area({8, 3, false, true}, {2, 1, true, false}));
    const NodeId rows = b.ref(SheetTarget::current(), RefArea::rows(4, 1, true, false));
    const NodeId cols = b.ref(SheetTarget::named("Data"), RefArea::cols(kLastCol, 0, false, true));
    // The "!" belongs to the name: the builder takes the string as one name and does not split a
    // sheet off it.
    const NodeId nm = b.name("My Data!Rate");
    StructRef sr{"Sales", {StructSpecial::Headers, StructSpecial::Data}, "Q1", "Q4"};
    const NodeId st = b.struct_ref(sr);
    const NodeId un = b.unary(UnaryOp::Percent, num);
    const NodeId bin = b.binary(BinaryOp::Concat, txt, yes);
    const NodeId miss = b.missing();
    const NodeId fn = b.func("IF", {bin, miss, err});
    const NodeId cl = b.call(b.paren(b.name("f")), {arr});
    const NodeId root = b.func("LIST", {un, fn, cl, last_cell, area, rows, cols, nm, st});
    const Expr e = b.finish(root);
    // finish leaves the builder empty, so the ids above no longer name nodes in it; the tree is
    // read through e from here on.
    EXPECT_EQ(b.size(), 0u);

    EXPECT_EQ(
        dump(e),
        "(LIST: (pct -0.25) (IF: (& \"it's \"x\"\" TRUE) _ #GETTING_DATA) (call (paren name(f)): "
        "{1,\"a\"}) "
        "ref(<Data>!XFD$1048576) ref(<Jan><Mar>!$D9:B$3) ref(rows $5:2) ref(<Data>!cols XFD:$A) "
        "name(My Data!Rate) struct(Sales|#Headers,#Data|<Q1>|<Q4>))");
    const Node r = e.root();
    EXPECT_EQ(r.arg(3).area(), RefArea::cell({kLastRow, kLastCol, true, false}));
    EXPECT_EQ(r.arg(4).sheet(), SheetTarget::span("Jan", "Mar"));
    EXPECT_EQ(r.arg(4).area(), RefArea::area({8, 3, false, true}, {2, 1, true, false}));
    EXPECT_EQ(r.arg(5).area(), RefArea::rows(4, 1, true, false));
    EXPECT_EQ(r.arg(6).area(), RefArea::cols(kLastCol, 0, false, true));
    EXPECT_EQ(r.arg(8).struct_ref().to_owned(), sr);
    EXPECT_TRUE(std::signbit(r.arg(0).operand().number()));
    EXPECT_EQ(r.arg(1).arg(0).left().text_value().kind(), ValueKind::Text);
    // Five plain leaves (number, text, boolean, error, missing), the array with two elements, four
    // references, the name and the structured reference, the percent, concatenation and IF, the
    // call with its parenthesis and name, and the root: 5 + 3 + 6 + 3 + 3 + 1 = 21.
    EXPECT_EQ(e.node_count(), 21u);
}

TEST(ExprTest, ChildrenInVisitingOrder) {
    const Expr e = parse("LAMBDA(x,x)(1,2)+{1,2;3,4}");
    const Node call = e.root().left();
    // The callee counts as child 0 and the arguments follow, so a call with two arguments has
    // three children and child(2) is the second argument.
    ASSERT_EQ(call.child_count(), 3u);
    EXPECT_EQ(dump(call.child(0)), "(LAMBDA: name(x) name(x))");
    EXPECT_EQ(dump(call.child(2)), "2");
    const Node arr = e.root().right();
    // Array elements are numbered row by row: in {1,2;3,4} child 2 is the 3 that starts the second
    // row.
    ASSERT_EQ(arr.child_count(), 4u);
    EXPECT_EQ(dump(arr.child(1)), "2");
    EXPECT_EQ(dump(arr.child(2)), "3");
    EXPECT_EQ(e.root().child_count(), 2u);
    EXPECT_EQ(e.root().child(1).kind(), ExprKind::Array);
    EXPECT_EQ(arr.child(0).child_count(), 0u);
}

TEST(ExprTest, CopiesShareDeepCopiesDoNot) {
    const Expr a = parse("\"long text literal here\"&A1");
    // Copying an Expr only adds an owner of the same tree, hence the count of 2; clone below makes
    // a tree with a count of its own.
    Expr b = a;
    EXPECT_TRUE(a.same_tree(b));
    EXPECT_EQ(a.use_count(), 2u);
    const Expr c = a.clone();
    EXPECT_FALSE(a.same_tree(c));
    EXPECT_EQ(c.use_count(), 1u);
    EXPECT_EQ(a, c);
    // Even a clone does not duplicate the characters of a text literal: its nodes are new, the
    // text storage is shared.
    EXPECT_TRUE(a.root().left().text_value().same_storage(c.root().left().text_value()));
    // Assigning over b gives up its share, so a is the sole owner again.
    b = Expr();
    EXPECT_EQ(a.use_count(), 1u);
    EXPECT_TRUE(Expr().empty());
    EXPECT_EQ(Expr(), Expr());
    EXPECT_NE(a, Expr());
}

TEST(ExprTest, StructuralEquality) {
    // Each pair differs in something equality has to see. {1,2} and {1;2} hold the same elements
    // and differ in shape alone; (A1) has a parenthesis node that A1 lacks; an omitted argument is
    // not the number 0. Letter case counts in sheet names, names and texts.
    const std::pair<const char*, const char*> different[] = {
        {"SUM(A1)", "SUM($A1)"},
        {"Sheet1!A1", "SHEET1!A1"},
        {"(A1)", "A1"},
        {"A1+B1", "A1-B1"},
        {"F(1,2)", "F(1)"},
        {"{1,2}", "{1;2}"},
        {"T[A]", "T[[A]:[B]]"},
        {"T[#All]", "T[#Data]"},
        {"a", "A"},
        {"\"a\"", "\"A\""},
        {"2:5", "B:E"},
        {"Jan:Mar!A1", "Jan!A1"},
        {"IF(1,,2)", "IF(1,0,2)"},
        {"1%", "-1"},
    };
    for (const auto& [x, y] : different)
        EXPECT_FALSE(Expr::eq(parse(x), parse(y))) << x << " vs " << y;
    // Here only the spelling differs: blanks, the case of function names and cell letters, a
    // trailing zero, and quotes a sheet name does not need. None of that reaches the tree.
    const std::pair<const char*, const char*> same[] = {
        {"A1 + B1", "A1+B1"}, {"sum(a1)", "SUM(A1)"}, {"1.0", "1"}, {"'Data'!A1", "Data!A1"}};
    for (const auto& [x, y] : same) EXPECT_TRUE(Expr::eq(parse(x), parse(y))) << x << " vs " << y;

    ExprBuilder b;
    const Expr nan = b.finish(b.number(std::numeric_limits<double>::quiet_NaN()));
    // Numbers compare as doubles do: NaN differs from itself, so a tree holding one is unequal
    // even to its clone, while 0.0 and -0.0 are equal although their bits differ.
    EXPECT_FALSE(Expr::eq(nan, nan.clone()));
    const Expr zero = b.finish(b.number(0.0));
    const Expr minus_zero = b.finish(b.number(-0.0));
    EXPECT_TRUE(Expr::eq(zero, minus_zero));
}

TEST(ExprTest, FinishDropsNodesNotInTheTree) {
    ExprBuilder b;
    const NodeId a = b.ref(SheetTarget::named("S"), RefArea::cell({0, 0, false, false}));
    b.text("unused");
    const NodeId c = b.number(1);
    // ref_like takes the sheet from node a and the area from its argument. Node a is then not part
    // of the tree, yet its sheet S must still be there after finish.
    const NodeId root =
        b.binary(BinaryOp::Add, c, b.ref_like(b.node(a), RefArea::cell({1, 1, false, false})));
    b.number(99);  // after the root
    const Expr e = b.finish(root);
    // Six nodes were made; the first reference, the unused text and the 99 are not reachable from
    // the root, which leaves the sum and its two operands.
    EXPECT_EQ(e.node_count(), 3u);
    EXPECT_EQ(dump(e), "(+ 1 ref(<S>!B2))");
}

TEST(ExprTest, CopyAndRebuildAcrossTrees) {
    const Expr src = parse("SUM(Data!A1:B2,\"x\",T[[#Headers],[A]])*2");
    ExprBuilder b;
    const NodeId sum = b.copy(src.root().left());
    // The product is copied whole, with a second copy of SUM inside it: copy duplicates what it
    // reads and does not link to the nodes already made for sum.
    const NodeId root = b.binary(BinaryOp::Add, sum, b.copy(src.root()));
    EXPECT_EQ(dump(b.finish(root)),
              "(+ (SUM: ref(<Data>!A1:B2) \"x\" struct(T|#Headers|<A>|)) "
              "(* (SUM: ref(<Data>!A1:B2) \"x\" struct(T|#Headers|<A>|)) 2))");

    // Rebuilding keeps the payload and takes new children.
    const Node f = src.root().left();
    // These replace the former children, a reference, a text and a structured reference; only the
    // function and its name come from f.
    const NodeId args[] = {b.number(1), b.number(2), b.number(3)};
    EXPECT_EQ(dump(b.finish(b.rebuild(f, args))), "(SUM: 1 2 3)");

    // A copy within one builder.
    const NodeId x = b.func("F", {b.name("long name that is copied"), b.text("t")});
    // The source lies in the builder that is being appended to, so its nodes and characters may
    // move while they are read.
    const NodeId twice = b.binary(BinaryOp::Mul, x, b.copy(b.node(x)));
    EXPECT_EQ(
        dump(b.finish(twice)),
        "(* (F: name(long name that is copied) \"t\") (F: name(long name that is copied) \"t\"))");
}

// Sheet parts, structured references and repeated function names keep their
// characters side by side in one pool; copying them within one builder, so
// that the pool they are read from grows under them, keeps every part.
TEST(ExprTest, PooledPartsSurviveCopiesThatGrowThePool) {
    const Expr src = parse(
        "IF(A1,IF(B1,SUM('Jan "
        "1:Mar'!A1:B2,Jan:Mar!C3),T[[#Totals],[Q''1]:[Q4]]),SUM(Data!C3,[@]))");
    const std::string once = dump(src);
    ExprBuilder b;
    NodeId id = b.copy(src.root());
    std::string expected = once;
    // Each round joins the tree so far with a copy of itself, so six rounds give 2^6 = 64 copies
    // of the source under 63 additions.
    for (int i = 0; i < 6; ++i) {
        id = b.binary(BinaryOp::Add, id, b.copy(b.node(id)));
        expected = "(+ " + expected + " " + expected + ")";
    }
    EXPECT_EQ(dump(b.finish(id)), expected);
    // The long expected text is made from this dump, so it is pinned by hand too: a part lost in
    // parsing would otherwise be missing on both sides and go unnoticed.
    EXPECT_EQ(once,
              "(IF: ref(A1) (IF: ref(B1) (SUM: ref(<Jan 1><Mar>!A1:B2) ref(<Jan><Mar>!C3)) "
              "struct(T|#Totals|<Q'1>|<Q4>)) (SUM: ref(<Data>!C3) struct(|#This Row||)))");
}

// Views taken while the builder still works in one buffer keep
// reading their payloads after every region has had to move, and can still
// be built on: ref_like reuses the sheet entry, copy and rebuild read from
// the old buffer, and names read from it go into the new pool.
TEST(ExprTest, ViewsSurviveTheBuilderOutgrowingItsBuffer) {
    ExprBuilder b;
    b.reserve(64, 256);  // past the builder's inner buffer, so that the first views lie on the heap
    const NodeId txt = b.text("kept text");
    const NodeId sheet_ref =
        b.ref(SheetTarget::span("Jan", "Mar"), RefArea::cell({2, 3, true, false}));
    const NodeId fn = b.func("SUM", {b.number(1.5), b.name("rate")});
    const NodeId st = b.struct_ref(StructRef{"Sales", {StructSpecial::Totals}, "Q1", {}});
    // Node is a view into the builder's storage, not a copy of a payload. The dumps taken next are
    // strings of their own, so they can be compared once the storage has moved.
    const Node early[] = {b.node(txt), b.node(sheet_ref), b.node(fn), b.node(st)};
    std::vector<std::string> before;
    for (const Node n : early) before.push_back(dump(n));

    // Every region outgrows the first buffer several times.
    NodeId filler = b.number(0);
    // Each round adds three nodes with texts not used before, and every third round a sheet name
    // as well, so nodes, characters and sheet entries all keep growing. The filler nests one level
    // or more deeper each time.
    for (int i = 0; i < 300; ++i) {
        const std::string piece = "piece" + std::to_string(i);
        const NodeId args[] = {filler, b.text(piece), b.name(piece)};
        filler = b.func("F", args);
        if (i % 3 == 0)
            filler = b.binary(BinaryOp::Add, filler,
                              b.ref(SheetTarget::named(piece), RefArea::cell({0, 0})));
    }
    for (std::size_t i = 0; i < std::size(early); ++i) EXPECT_EQ(dump(early[i]), before[i]);

    const NodeId moved = b.ref_like(early[1], RefArea::cell({9, 9, false, false}));
    // name() of a function node gives the function's name, so this becomes a plain name node
    // reading SUM.
    const NodeId named = b.name(early[2].name());
    const NodeId copied = b.copy(early[2]);
    // A structured reference has no children, so rebuilding it with none copies just its payload.
    const NodeId rebuilt = b.rebuild(early[3], {});
    const NodeId root = b.func("ALL", {filler, moved, named, copied, rebuilt, b.copy(early[0])});
    const Expr e = b.finish(root);
    const Node r = e.root();
    EXPECT_EQ(dump(r.arg(1)), "ref(<Jan><Mar>!J10)");
    EXPECT_EQ(dump(r.arg(2)), "name(SUM)");
    EXPECT_EQ(dump(r.arg(3)), "(SUM: 1.5 name(rate))");
    EXPECT_EQ(dump(r.arg(4)), "struct(Sales|#Totals|<Q1>|)");
    EXPECT_EQ(dump(r.arg(5)), "\"kept text\"");
    EXPECT_EQ(dump(r.arg(0).arg(1)), "\"piece299\"");
    // Round 299 is the outer F and round 298 its first argument; 297 is divisible by 3, so that
    // round's result is an addition with the reference to sheet piece297 on its right.
    EXPECT_EQ(dump(r.arg(0).arg(0).arg(0).right()), "ref(<piece297>!A1)");
    EXPECT_EQ(e, e.clone());

    // The builder keeps its larger buffer for the next tree.
    EXPECT_EQ(dump(b.finish(b.binary(BinaryOp::Concat, b.text("a"), b.name("b")))),
              "(& \"a\" name(b))");
}

// A tree of operators over references and numbers is its nodes and an
// 8-byte head (=A1+1: 56 bytes, one 64-byte malloc chunk); a text literal's
// own storage counts as the tree's.
TEST(ExprTest, BlockSizes) {
    // The factors are node counts. -(A1)% has four: minus, percent, parenthesis and cell. $A$1:B2
    // is a single reference node and not a range operator over two cells, so it takes 8 + 16 = 24
    // bytes.
    const std::pair<const char*, std::size_t> nodes_only[] = {{"A1+1", 8 + 3 * 16},
                                                              {"A1*B1+C1", 8 + 5 * 16},
                                                              {"-(A1)%", 8 + 4 * 16},
                                                              {"$A$1:B2", 8 + 16}};
    for (const auto& [text, bytes] : nodes_only) EXPECT_EQ(parse(text).heap_bytes(), bytes) << text;
    const Expr t = parse("\"a text long enough to live on the heap\"&A1");
    const std::size_t text_bytes = t.root().left().text_value().heap_bytes();
    EXPECT_GT(text_bytes, 0u);
    EXPECT_GT(t.heap_bytes(), text_bytes + 8 + 3 * 16);
    // A clone shares the text storage, yet each tree reports it in full, so adding up heap_bytes
    // over clones counts it more than once.
    EXPECT_EQ(t.clone().heap_bytes(), t.heap_bytes());
}

TEST(ExprTest, OverlongPartsAreRefused) {
    ExprBuilder b;
    const std::string huge(70000, 'a');
    // Refused with an exception and not cut short, since a shortened name would silently refer to
    // another sheet.
    EXPECT_THROW(b.ref(SheetTarget::named(huge), RefArea::cell({0, 0})), std::length_error);
    EXPECT_THROW(b.struct_ref(StructRef{huge, {}, "x", {}}), std::length_error);
    // The builder stays usable.
    EXPECT_EQ(dump(b.finish(b.func("SUM", {b.number(1)}))), "(SUM: 1)");
}

TEST(ExprTest, MemoryPerNode) {
    const Expr e = parse("IF(SUM($A$1:B10)>100,\"High\",VLOOKUP(C2,Data!$A:$D,3,FALSE))");
    // IF, the comparison, SUM, its area, 100, "High", VLOOKUP, C2, the column range, 3 and FALSE
    // make 11, so the bound below is 440 bytes.
    EXPECT_EQ(e.node_count(), 11u);
    // One block and one text: well under 40 bytes a node.
    EXPECT_LT(e.heap_bytes(), 40u * e.node_count());
}

using calvix::testing::run_on_small_stack;

TEST(ExprTest, LongChainsOnASmallStack) {
    std::string chain = "1";
    for (int i = 1; i < 4096; ++i) chain += "+1";
    // One digit and 4095 times "+1" make 1 + 2 * 4095 = 8191 characters. The node count checked
    // below is the same number by another sum: 4096 numbers and 4095 additions.
    ASSERT_EQ(chain.size(), 8191u);
    // Filled in on the other thread and checked once it is done; they start false, so returning
    // early after a failed parse also fails the test.
    bool parsed = false, equal = false, copy_equal = false;
    std::size_t nodes = 0;
    run_on_small_stack([&] {
        auto a = parse_formula(chain, false, false);
        auto b = parse_formula(chain, false, false);
        parsed = a.has_value() && b.has_value();
        if (!parsed) return;
        nodes = a->node_count();
        equal = Expr::eq(*a, *b);
        const Expr c = a->clone();
        copy_equal = Expr::eq(c, *a);
        // A deep unary spine built by code (no parser limit) is freed, copied
        // and compared flat as well.
        ExprBuilder builder;
        NodeId id = builder.number(1);
        // A stack of 64 KiB has less than one byte for each of these 100000 levels, so recursion
        // along the spine in finish, clone, eq or copy would overflow it. The trees also go out of
        // scope inside the lambda, which puts freeing them to the same test.
        for (int i = 0; i < 100000; ++i) id = builder.unary(UnaryOp::Neg, id);
        const Expr deep = builder.finish(id);
        copy_equal = copy_equal && Expr::eq(deep, deep.clone());
        ExprBuilder again;
        copy_equal = copy_equal && Expr::eq(again.finish(again.copy(deep.root())), deep);
    });
    EXPECT_TRUE(parsed);
    EXPECT_EQ(nodes, 8191u);
    EXPECT_TRUE(equal);
    EXPECT_TRUE(copy_equal);
}

}  // namespace
}  // namespace calvix::formula
