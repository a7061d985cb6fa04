// formula/tests/rewrite_patch_test.cpp — structural edits carried by patching
// a copy of the tree in place, checked against a rebuild node by node: random
// formulas (relative, absolute, mixed, areas, whole lines, other sheets,
// spans, names, literals, references at the grid's edges) take random edits
// of every kind, and both ways must give the same tree and the same text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/limits.h"
#include "core/name_compare.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "formula/walk.h"

namespace calvix::formula {
namespace {

// The edit carried the slow way: every reference of the tree asked of
// adjust_ref_area, and the tree rebuilt around the ones that change.
Expr rebuilt(const Expr& tree, std::string_view host, std::string_view edited,
             const SheetEdit& edit) {
    // A reference written without a sheet lies on the host, so it is in reach of the edit just
    // when the host is the edited sheet, compared ignoring ASCII case.
    const bool current_treated = eq_ignore_ascii_case(host, edited);
    const bool retargets = std::holds_alternative<SheetEdit::MoveToSheet>(edit.kind);
    // The result has two layers. An empty outer optional leaves the node alone. A set outer with
    // an empty inner turns it into #REF!, and a set inner holds the reference's new place.
    const auto changes = [&](Node n) -> std::optional<std::optional<AdjustedRef>> {
        if (!n.is(ExprKind::Ref)) return std::nullopt;
        const SheetTarget::Kind kind = n.sheet_kind();
        if (kind == SheetTarget::Span) return std::nullopt;
        if (kind == SheetTarget::Current && !current_treated) return std::nullopt;
        if (kind == SheetTarget::Named && !eq_ignore_ascii_case(n.sheet_name(), edited))
            return std::nullopt;
        // The sheet matters here just for a move to another sheet, which may replace it. For other
        // edits an empty target stands in, and the node's own sheet is put back by ref_like below.
        const SheetTarget sheet = retargets ? n.sheet() : SheetTarget{};
        std::optional<AdjustedRef> r = adjust_ref_area(sheet, n.area(), edit);
        // A result equal to its input counts as no change. Without this, a reference above an
        // inserted row would force a new tree, and the same_tree comparison in the test would
        // differ.
        if (r && r->sheet == sheet && r->area == n.area()) return std::nullopt;
        // When r is empty this still returns a set outer optional around an empty inner one, which
        // is how a lost reference is told apart from an untouched one.
        return r;
    };
    bool any = false;
    for (NodeId id = 0; id < tree.node_count(); ++id)
        any = any || changes(tree.root().at(id)).has_value();
    // Handing back the tree itself keeps its identity, which the test compares through same_tree.
    if (!any) return tree;
    return rewrite(tree, [&](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
        const auto c = changes(n);
        if (!c) return std::nullopt;
        if (!*c) return ctx.builder().error(ErrorKind::Ref);
        const SheetTarget plain = retargets ? n.sheet() : SheetTarget{};
        if ((*c)->sheet != plain) return ctx.builder().ref((*c)->sheet, (*c)->area);
        return ctx.builder().ref_like(n, (*c)->area);
    });
}

// Makes random formula texts and edits from one generator, so the draws form a single sequence:
// adding or removing one pick changes what comes after it.
class RandomFormulas {
  public:
    explicit RandomFormulas(std::uint32_t seed) : rng_(seed) {}

    std::string formula() {
        std::string out = term();
        // pick(3) gives 0 to 2, so a formula has one to three terms.
        for (int n = pick(3); n > 0; --n)
            out += std::string(pick_of({"+", "-", "*", "&"})) + term();
        return out;
    }

    SheetEdit edit() {
        const bool columns = pick(2) == 1;
        const std::uint32_t at = line(columns);
        // The count runs from 1 to 70, never zero. Near the far edge it reaches past the last
        // line, so that case is drawn as well.
        const std::uint32_t count = 1 + pick(70);
        const RangeRef block = area_at();
        // A destination in the last column pushes a block wider than one column off the grid, so
        // moves that lose references come up too.
        const CellRef to{pick(2) ? pick(30) : kLastRow - pick(5), pick(2) ? pick(12) : kLastCol};
        switch (pick(6)) {
            case 0:
                return SheetEdit::InsertLines{at, count, columns};
            case 1:
                return SheetEdit::DeleteLines{at, count, columns};
            case 2:
                return SheetEdit::InsertCells{block, columns};
            case 3:
                return SheetEdit::DeleteCells{block, columns};
            case 4:
                return SheetEdit::MoveBlock{block, to};
            default:
                return SheetEdit::MoveToSheet{"Other", block, to};
        }
    }

    // Gives 0 to n - 1. n must be at least 1, since n - 1 wraps around at zero.
    std::uint32_t pick(std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_);
    }

  private:
    const char* pick_of(std::initializer_list<const char*> options) {
        return options.begin()[pick(static_cast<std::uint32_t>(options.size()))];
    }
    // Mostly near the sheet's start, sometimes at its far edge.
    std::uint32_t line(bool columns) {
        const std::uint32_t last = columns ? kLastCol : kLastRow;
        return pick(5) == 0 ? last - pick(4) : pick(40);
    }
    // The corners come out in order and are held to the grid: 1 to 20 rows by 1 to 6 columns.
    // References drawn below have no such order and may be written backwards.
    RangeRef area_at() {
        const std::uint32_t r0 = line(false), c0 = line(true);
        const std::uint32_t r1 = std::min(kLastRow, r0 + pick(20));
        const std::uint32_t c1 = std::min(kLastCol, c0 + pick(6));
        return {{r0, c0}, {r1, c1}};
    }
    // Column letters have no zero digit, hence the c - 1 in both steps. For col 26, c is 27: 26 %
    // 26 gives A, then c becomes 1 and gives another A, so the name is AA.
    std::string column_name(std::uint32_t col) {
        std::string s;
        for (std::uint32_t c = col + 1; c > 0; c = (c - 1) / 26)
            s.insert(s.begin(), char('A' + (c - 1) % 26));
        return s;
    }
    std::string dollar() { return pick(3) == 0 ? "$" : ""; }
    std::string cell() {
        return dollar() + column_name(line(true)) + dollar() + std::to_string(line(false) + 1);
    }
    std::string reference() {
        // Repeated entries weight the draw: three of seven have no sheet. "data!" checks matching
        // across letter case, and the span must come through untouched.
        const std::string sheet = pick_of({"", "", "", "Data!", "data!", "Other!", "Jan:Mar!"});
        switch (pick(5)) {
            case 0:
                return sheet + cell() + ":" + cell();
            case 1: {
                const std::uint32_t a = line(false) + 1, b = line(false) + 1;
                return sheet + dollar() + std::to_string(a) + ":" + dollar() + std::to_string(b);
            }
            case 2:
                return sheet + dollar() + column_name(line(true)) + ":" + dollar() +
                       column_name(line(true));
            default:
                return sheet + cell();
        }
    }
    std::string term() {
        switch (pick(7)) {
            case 0:
                return "SUM(" + reference() + "," + reference() + ")";
            case 1:
                return "IF(" + reference() + ">1,\"x\"," + reference() + ")";
            case 2:
                return std::to_string(pick(100));
            case 3:
                return "Rate";
            default:
                return reference();
        }
    }

    std::mt19937 rng_;
};

TEST(RewritePatchTest, PatchedTreesMatchRebuiltOnes) {
    RandomFormulas gen(20261228);
    for (int round = 0; round < 4000; ++round) {
        const std::string text = gen.formula();
        const auto tree = parse_formula(text);
        // Generated text has to parse. The assertion also ends the test before *tree is read.
        ASSERT_TRUE(tree.has_value()) << text;
        const SheetEdit edit = gen.edit();
        // The edited sheet is always Data. With host Other, a quarter of the rounds, sheetless
        // references must stay put while those naming Data still change.
        const std::string host = gen.pick(4) == 0 ? "Other" : "Data";
        const Expr fast = adjust_refs_for_edit(*tree, host, "Data", edit);
        const Expr slow = rebuilt(*tree, host, "Data", edit);
        EXPECT_TRUE(Expr::eq(fast, slow))
            << text << " on " << host << ": " << formula_text(fast) << " vs " << formula_text(slow);
        EXPECT_EQ(formula_text(fast), formula_text(slow)) << text << " on " << host;
        // Unchanged means the very same tree, and a changed one is new.
        EXPECT_EQ(fast.same_tree(*tree), slow.same_tree(*tree)) << text << " on " << host;
        // The original stays as it was.
        EXPECT_EQ(formula_text(*tree), formula_text(*parse_formula(text))) << text;
    }
}

}  // namespace
}  // namespace calvix::formula
