// formula/tests/long_chain_test.cpp — a formula that is a chain of 4,096
// operator terms goes through the parser, the printer, every walker, the
// reference transforms, comparison, copying and destruction on a thread with
// a 64 KiB stack: nothing may recurse along the chain.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/tests/small_stack.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "formula/walk.h"

namespace calvix::formula {
namespace {

// AddressSanitizer surrounds every stack variable with red zones and keeps
// its own bookkeeping on the stack, so frames grow several times over; the
// stack is scaled by the same factor there. Even scaled it stays far below
// what one call frame per chain term (4,096 of them) would need.
using calvix::testing::run_on_small_stack;

constexpr int kTerms = 4096;

// The chain of references and calls built in the test, as text, with the
// reference of term i (0 for the first, odd i for the others) written by
// `ref`: A1, then alternately Jan!B<i+1> and F(i), joined by + and &.
std::string ref_chain_text(const std::function<std::string(int)>& ref) {
    std::string out = ref(0);
    for (int i = 1; i < kTerms; ++i) {
        out += i % 3 ? "+" : "&";
        out += i % 2 ? ref(i) : "F(" + std::to_string(i) + ")";
    }
    return out;
}

Expr build_ref_chain() {
    ExprBuilder b;
    NodeId id = b.ref(SheetTarget::current(), RefArea::cell({0, 0, false, false}));
    for (int i = 1; i < kTerms; ++i) {
        const NodeId term = i % 2 ? b.ref(SheetTarget::named("Jan"),
                                          RefArea::cell({std::uint32_t(i), 1, false, false}))
                                  : b.func("F", {b.number(i)});
        id = b.binary(i % 3 ? BinaryOp::Add : BinaryOp::Concat, id, term);
    }
    return b.finish(id);
}

// What the thread found; checked on the test's own thread.
struct ChainResults {
    bool parsed = false;
    std::size_t nodes = 0;
    std::string printed;
    std::size_t visited = 0;
    std::size_t rewrite_calls = 0;
    bool same_tree_back = false;
    bool clone_equal = false;
    bool differs_at_the_end = false;
    std::string refs_printed, offset, wrapped, edited, renamed, sheet_deleted;
    std::size_t refs = 0;
    bool relative = false;
    std::size_t functions = 0;
    std::string deep_printed, deep_rewritten;
    bool deep_equal = false;
};

TEST(LongChainTest, ChainsPassEveryWalkerOnASmallStack) {
    std::string chain = "1";
    for (int i = 1; i < kTerms; ++i) chain += "+1";
    ASSERT_EQ(chain.size(), 8191u);

    ChainResults r;
    run_on_small_stack([&r, &chain] {
        const auto parsed = parse_formula(chain);
        r.parsed = parsed.has_value();
        if (!r.parsed) return;
        const Expr& tree = *parsed;
        r.nodes = tree.node_count();
        r.printed = formula_text(tree);
        visit(tree, [&r](Node) { ++r.visited; });
        const Expr same = rewrite(tree, [&r](RewriteContext&, Node) -> std::optional<NodeId> {
            ++r.rewrite_calls;
            return std::nullopt;
        });
        r.same_tree_back = same.same_tree(tree);
        r.clone_equal = Expr::eq(tree.clone(), tree);
        // A change in the last term is found after the whole spine.
        const auto other = parse_formula(chain.substr(0, chain.size() - 1) + "2");
        r.differs_at_the_end = other && !Expr::eq(*other, tree);

        // 4,096 terms with references: longer than a formula text may be,
        // so built by code; through every query and transform.
        const Expr refs = build_ref_chain();
        r.refs_printed = formula_text(refs);
        r.refs = collect_refs(refs).size();
        r.relative = has_relative_refs(refs);
        r.functions = collect_function_names(refs).size();
        r.offset = formula_text(offset_refs(refs, 1, 1));
        r.wrapped = formula_text(offset_refs_wrapping(refs, 1, 1));
        r.edited = formula_text(
            adjust_refs_for_edit(refs, "Data", "Jan", SheetEdit::DeleteLines{4000, 200, false}));
        r.renamed = formula_text(rename_sheet_refs(refs, "Jan", "Feb"));
        const std::vector<std::string> tabs = {"Jan", "Feb"};
        r.sheet_deleted = formula_text(delete_sheet_refs(refs, "Jan", tabs));

        // A prefix chain built by code, far deeper than the parser allows.
        ExprBuilder b;
        NodeId deep = b.number(1);
        for (int i = 0; i < kTerms; ++i) deep = b.unary(i % 2 ? UnaryOp::Neg : UnaryOp::Plus, deep);
        const Expr unary = b.finish(b.func("SUM", {deep}));
        r.deep_printed = formula_text(unary);
        r.deep_equal = Expr::eq(unary, unary.clone());
        r.deep_rewritten =
            formula_text(rewrite(unary, [](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
                if (n.is(ExprKind::Number)) return ctx.builder().number(2);
                return std::nullopt;
            }));
        // Every tree made here is destroyed on this thread as well.
    });

    ASSERT_TRUE(r.parsed);
    EXPECT_EQ(r.nodes, 8191u);
    EXPECT_EQ(r.printed, chain);
    EXPECT_EQ(r.visited, 8191u);
    EXPECT_EQ(r.rewrite_calls, 8191u);
    EXPECT_TRUE(r.same_tree_back);
    EXPECT_TRUE(r.clone_equal);
    EXPECT_TRUE(r.differs_at_the_end);

    const auto jan = [](int i) {
        return i == 0 ? std::string("A1") : "Jan!B" + std::to_string(i + 1);
    };
    EXPECT_EQ(r.refs_printed, ref_chain_text(jan));
    EXPECT_EQ(r.refs, 2049u);
    EXPECT_TRUE(r.relative);
    EXPECT_EQ(r.functions, 2047u);
    const auto moved = [](int i) {
        return i == 0 ? std::string("B2") : "Jan!C" + std::to_string(i + 2);
    };
    EXPECT_EQ(r.offset, ref_chain_text(moved));
    EXPECT_EQ(r.wrapped, ref_chain_text(moved));
    // Rows 4,001 to 4,200 of Jan are deleted; the formula is on Data.
    EXPECT_EQ(r.edited,
              ref_chain_text([&jan](int i) { return i >= 4000 ? std::string("#REF!") : jan(i); }));
    EXPECT_EQ(r.renamed, ref_chain_text([](int i) {
                  return i == 0 ? std::string("A1") : "Feb!B" + std::to_string(i + 1);
              }));
    EXPECT_EQ(r.sheet_deleted,
              ref_chain_text([](int i) { return std::string(i == 0 ? "A1" : "#REF!"); }));

    std::string signs;
    for (int i = kTerms; i-- > 0;) signs += i % 2 ? '-' : '+';
    EXPECT_EQ(r.deep_printed, "SUM(" + signs + "1)");
    EXPECT_TRUE(r.deep_equal);
    EXPECT_EQ(r.deep_rewritten, "SUM(" + signs + "2)");
}

}  // namespace
}  // namespace calvix::formula
