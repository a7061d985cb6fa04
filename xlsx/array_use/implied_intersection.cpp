// xlsx/array_use/implied_intersection.cpp — inserting and removing the
// implied @ of plain formulas, and the pass over a workbook just read.
#include "xlsx/array_use/implied_intersection.h"

#include <limits>
#include <vector>

#include "formula/expr_builder.h"
#include "formula/walk.h"
#include "model/cells/formula.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "xlsx/array_use/array_use.h"

namespace calvix::xlsx {

namespace {

using formula::Expr;
using formula::ExprKind;
using formula::Node;
using formula::NodeId;
using formula::UnaryOp;

// The kind is tested first, so unary_op() is asked only of a unary node.
bool is_intersection(Node n) noexcept {
    return n.kind() == ExprKind::Unary && n.unary_op() == UnaryOp::ImplicitIntersection;
}

// Once one operator is found, the || skips the test on the nodes still to be visited. A tree
// without one lets without_implied_intersections return before it rewrites anything.
bool holds_intersection(const Expr& tree) noexcept {
    bool found = false;
    formula::visit(tree, [&](Node n) { found = found || is_intersection(n); });
    return found;
}

// Only a multi-cell reference, a name, a table reference, an array constant
// or a call can be multi-valued: a tree of none of them needs no walk.
bool may_need_intersection(const Expr& tree) noexcept {
    bool may = false;
    formula::visit(tree, [&](Node n) {
        switch (n.kind()) {
            case ExprKind::Ref:
                // A reference to one cell, such as A1, leaves `may` as it was. A1:B2 sets it, and
                // so does a single cell taken across a span of sheets.
                may = may || n.area_kind() != formula::RefArea::Cell ||
                      n.sheet_kind() == formula::SheetTarget::Span;
                break;
            case ExprKind::Name:
            case ExprKind::StructRef:
            case ExprKind::Array:
            case ExprKind::Func:
            case ExprKind::Call:
                // Names and calls count without being resolved, so a yes here is only a maybe: the
                // marking pass decides, and it can still mark nothing.
                may = true;
                break;
            default:
                break;
        }
    });
    return may;
}

// with_implied_intersections with the marks in a buffer the caller keeps
// from tree to tree.
std::optional<Expr> implied_intersections(const model::Workbook& workbook, std::size_t sheet,
                                          std::uint32_t row, std::uint32_t col, const Expr& tree,
                                          std::vector<std::uint8_t>& marks) {
    if (tree.empty() || !may_need_intersection(tree)) return std::nullopt;
    // One byte per node, indexed by node id. The buffer comes from the previous tree, so it has to
    // be zeroed over the new length: a leftover 1 would wrap an unrelated node.
    marks.assign(tree.node_count(), 0);
    ArrayUseContext context{workbook, row, col, {}, kArrayUseVisitBudget};
    // A false result gives up the whole tree, whatever marks were set by then, so a formula never
    // gets only some of its operators.
    if (!mark_implied_intersections(context, tree.root(), sheet, marks)) return std::nullopt;
    // Without a mark the rewrite would only copy the tree. Returning none tells the callers that
    // the formula stays as it is.
    if (std::ranges::find(marks, std::uint8_t{1}) == marks.end()) return std::nullopt;
    return formula::rewrite(
        tree, [&](formula::RewriteContext& ctx, Node shown) -> std::optional<NodeId> {
            // The marks carry the ids of the tree that was marked, so the lookup goes through
            // original() and not through `shown`. With A1:A3 marked in A1:A3+1, the result is
            // @A1:A3+1.
            if (!marks[ctx.original().id()]) return std::nullopt;
            return ctx.builder().unary(UnaryOp::ImplicitIntersection, ctx.take(shown));
        });
}

}  // namespace

std::optional<Expr> with_implied_intersections(const model::Workbook& workbook, std::size_t sheet,
                                               std::uint32_t row, std::uint32_t col,
                                               const Expr& tree) {
    std::vector<std::uint8_t> marks;
    return implied_intersections(workbook, sheet, row, col, tree, marks);
}

// Removes the operators only when with_implied_intersections puts exactly the same ones back, so
// the shorter form loses nothing. For @A1 the bare tree is A1, which gets no operator, so the
// result is none and the @ stays.
std::optional<Expr> without_implied_intersections(const model::Workbook& workbook,
                                                  std::size_t sheet, std::uint32_t row,
                                                  std::uint32_t col, const Expr& tree) {
    if (tree.empty() || !holds_intersection(tree)) return std::nullopt;
    Expr bare = formula::rewrite(
        tree, [](formula::RewriteContext& ctx, Node shown) -> std::optional<NodeId> {
            if (!is_intersection(shown)) return std::nullopt;
            return ctx.take(shown.operand());
        });
    const std::optional<Expr> implied = with_implied_intersections(workbook, sheet, row, col, bare);
    if (!implied || !Expr::eq(*implied, tree)) return std::nullopt;
    return bare;
}

void apply_implied_intersections(model::Workbook& workbook) {
    struct Update {
        std::uint32_t row;
        std::uint32_t col;
        model::FormulaPtr formula;
    };
    // Both corners at their extremes make the range cover every stored cell, whatever the size of
    // the sheet.
    constexpr std::uint32_t kAll = std::numeric_limits<std::uint32_t>::max();
    std::vector<Update> updates;
    std::vector<std::uint8_t> marks;
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        updates.clear();
        const model::Sheet& sheet = *workbook.sheets[s];
        for (const model::StoredCell stored :
             sheet.cells().range_iter(RangeRef{{0, 0}, {kAll, kAll}})) {
            if (!stored.cell.formula) continue;
            const model::Formula& old = *stored.cell.formula;
            // Only plain formulas take the implied operator; dynamic and array formulas keep their
            // trees.
            if (old.dynamic || old.array) continue;
            // The kept tree as it stands; a formula without one is parsed.
            std::optional<Expr> parsed;
            if (!old.parsed_tree) {
                parsed = old.tree();
                if (!parsed) continue;
            }
            // Refers either to the tree kept in the cell or to `parsed`, which lives until the end
            // of this iteration.
            const Expr& tree = old.parsed_tree ? *old.parsed_tree : *parsed;
            std::optional<Expr> implied =
                implied_intersections(workbook, s, stored.row, stored.col, tree, marks);
            if (!implied) continue;
            // The new formula is queued, not set, because the loop is still walking the cells that
            // set_formula would change.
            updates.push_back(
                {stored.row, stored.col,
                 model::FormulaPtr::make(model::Formula::from_tree(std::move(*implied)))});
        }
        // A sheet with nothing to change is never asked for in its writable form.
        if (updates.empty()) continue;
        model::Sheet& writable = workbook.sheet_mut(s);
        // The value and style stay; only the formula record is replaced.
        for (Update& u : updates) writable.set_formula(u.row, u.col, std::move(u.formula));
    }
}

}  // namespace calvix::xlsx
