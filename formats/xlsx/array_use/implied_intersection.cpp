// formats/xlsx/array_use/implied_intersection.cpp — inserting and removing the
// implied @ of plain formulas, and the pass over a workbook just read.
#include "formats/xlsx/array_use/implied_intersection.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "core/plain_evaluation.h"
#include "core/usable_processors.h"
#include "formats/shared/limits.h"
#include "formats/xlsx/array_use/array_use.h"
#include "formula/expr_builder.h"
#include "formula/same_but_placed.h"
#include "formula/walk.h"
#include "model/cells/formula.h"
#include "model/sheet.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

using formula::Expr;
using formula::ExprKind;
using formula::Node;
using formula::NodeId;
using formula::UnaryOp;

bool is_intersection(Node n) noexcept {
    return n.kind() == ExprKind::Unary && n.unary_op() == UnaryOp::ImplicitIntersection;
}

// Whether any node of `tree` answers `pred`, walking with the stack in
// `pending`: the pass over a sheet keeps it from formula to formula, where
// formula::visit would allocate one per formula.
template <class P>
bool any_node(const Expr& tree, std::vector<Node>& pending, P&& pred) {
    if (tree.empty()) return false;
    pending.clear();
    pending.push_back(tree.root());
    while (!pending.empty()) {
        const Node n = pending.back();
        pending.pop_back();
        if (pred(n)) return true;
        for (std::uint32_t i = n.child_count(); i-- > 0;) pending.push_back(n.child(i));
    }
    return false;
}

bool holds_intersection(const Expr& tree, std::vector<Node>& pending) {
    return any_node(tree, pending, is_intersection);
}

// Only a multi-cell reference, a name, a table reference, an array constant
// or a call can be multi-valued: a tree of none of them needs no walk.
bool may_need_intersection(const Expr& tree, std::vector<Node>& pending) {
    return any_node(tree, pending, [](Node n) {
        switch (n.kind()) {
            case ExprKind::Ref:
                return n.area_kind() != formula::RefArea::Cell ||
                       n.sheet_kind() == formula::SheetTarget::Span;
            case ExprKind::Name:
            case ExprKind::StructRef:
            case ExprKind::Array:
            case ExprKind::Func:
            case ExprKind::Call:
                return true;
            default:
                return false;
        }
    });
}

// The buffers of the walks, kept from tree to tree by the pass.
struct Scratch {
    std::vector<std::uint8_t> marks;
    std::vector<Node> pending;
};

// with_implied_intersections with buffers the caller keeps.
std::optional<Expr> implied_intersections(const model::Workbook& workbook, std::size_t sheet,
                                          std::uint32_t row, std::uint32_t col, const Expr& tree,
                                          Scratch& scratch) {
    if (tree.empty() || !may_need_intersection(tree, scratch.pending)) return std::nullopt;
    std::vector<std::uint8_t>& marks = scratch.marks;
    marks.assign(tree.node_count(), 0);
    ArrayUseContext context{workbook, row, col, {}, kArrayUseVisitBudget};
    if (!mark_implied_intersections(context, tree.root(), sheet, marks)) return std::nullopt;
    if (std::ranges::find(marks, std::uint8_t{1}) == marks.end()) return std::nullopt;
    return formula::rewrite(
        tree, [&](formula::RewriteContext& ctx, Node shown) -> std::optional<NodeId> {
            if (!marks[ctx.original().id()]) return std::nullopt;
            return ctx.builder().unary(UnaryOp::ImplicitIntersection, ctx.take(shown));
        });
}

}  // namespace

std::optional<Expr> with_implied_intersections(const model::Workbook& workbook, std::size_t sheet,
                                               std::uint32_t row, std::uint32_t col,
                                               const Expr& tree) {
    Scratch scratch;
    return implied_intersections(workbook, sheet, row, col, tree, scratch);
}

std::optional<Expr> without_implied_intersections(const model::Workbook& workbook,
                                                  std::size_t sheet, std::uint32_t row,
                                                  std::uint32_t col, const Expr& tree) {
    std::vector<Node> pending;
    if (tree.empty() || !holds_intersection(tree, pending)) return std::nullopt;
    Expr bare = formula::rewrite(
        tree, [](formula::RewriteContext& ctx, Node shown) -> std::optional<NodeId> {
            if (!is_intersection(shown)) return std::nullopt;
            return ctx.take(shown.operand());
        });
    const std::optional<Expr> implied = with_implied_intersections(workbook, sheet, row, col, bare);
    if (!implied || !Expr::eq(*implied, tree)) return std::nullopt;
    return bare;
}

namespace {

struct Update {
    std::uint32_t row;
    std::uint32_t col;
    model::FormulaPtr formula;
};

// A sheet of at least this many stored cells is scanned by several threads.
constexpr std::uint64_t kSplitFrom = 1 << 16;
// The most threads one sheet's scan takes.

// Whether the @ a tree needs may depend on the cell it is in, not only on
// its shape and the sizes of its references: a table reference names the
// table the cell is in, and a name may be defined relative to the cell.
bool placed_meaning(const Expr& tree, std::vector<Node>& pending) {
    return any_node(tree, pending, [](Node n) {
        return n.kind() == ExprKind::StructRef || n.kind() == ExprKind::Name;
    });
}

// The formulas of `rows` of sheet `s` that need an implied @, in row-major
// order. Only reads the workbook, so that threads may scan parts of a sheet
// side by side.
void collect_updates(const model::Workbook& workbook, std::size_t s, const RangeRef& rows,
                     std::vector<Update>& updates) {
    Scratch scratch;
    // Per column, the last kept tree found to need no @ whose need does not
    // depend on its cell: a formula filled down the column from it is the
    // same tree moved (formula::same_but_placed), and needs none either.
    std::vector<const Expr*> needs_none(std::size_t{rows.end.col} - rows.start.col + 1, nullptr);
    const model::Sheet& sheet = *workbook.sheets[s];
    for (const model::StoredCell stored : sheet.cells().range_iter(rows)) {
        if (!stored.cell.formula) continue;
        const model::Formula& old = *stored.cell.formula;
        if (old.dynamic() || old.array()) continue;
        const Expr*& last = needs_none[stored.col - rows.start.col];
        if (old.parsed_tree() && last && formula::same_but_placed(*last, *old.parsed_tree()))
            continue;
        // The kept tree as it stands; a formula without one is parsed.
        std::optional<Expr> parsed;
        if (!old.parsed_tree()) {
            parsed = old.tree();
            if (!parsed) continue;
        }
        const Expr& tree = old.parsed_tree() ? *old.parsed_tree() : *parsed;
        std::optional<Expr> implied =
            implied_intersections(workbook, s, stored.row, stored.col, tree, scratch);
        if (!implied) {
            // The workbook keeps the tree alive for the whole scan.
            if (old.parsed_tree()) last = placed_meaning(tree, scratch.pending) ? nullptr : &tree;
            continue;
        }
        updates.push_back(
            {stored.row, stored.col,
             model::FormulaPtr::make(model::Formula::from_tree(std::move(*implied)))});
    }
}

// The updates of sheet `s`: its rows split in bands of rows among threads
// when it is large, each part's updates then joined in row order, as one
// scan of the sheet finds them.
std::vector<Update> sheet_updates(const model::Workbook& workbook, std::size_t s) {
    const model::Sheet& sheet = *workbook.sheets[s];
    std::vector<Update> updates;
    const std::optional<RangeRef> extent = sheet.cells().extent();
    if (!extent) return updates;
    const std::uint32_t first = extent->start.row;
    const std::uint32_t rows = extent->end.row - first + 1;
    const unsigned threads = sheet.cells().len() < kSplitFrom
                                 ? 1
                                 : std::min(usable_processors(), kMaxImplicitScanThreads);
    const std::uint32_t per = (rows + threads - 1) / threads;
    const auto part_rows = [&](unsigned i) {
        const std::uint32_t top = first + std::min(rows, per * i);
        const std::uint32_t bottom = first + std::min(rows, per * (i + 1)) - 1;
        return RangeRef{{top, extent->start.col}, {bottom, extent->end.col}};
    };
    if (threads <= 1 || per == 0) {
        collect_updates(workbook, s, *extent, updates);
        return updates;
    }
    std::vector<std::vector<Update>> parts(threads);
    std::vector<std::exception_ptr> failures(threads);
    std::vector<std::thread> started;
    // The first part is scanned here; the others on threads, or here too
    // when no thread can be had.
    for (unsigned i = 1; i < threads; ++i) {
        if (per * i >= rows) break;
        const auto scan = [&, i] {
            try {
                collect_updates(workbook, s, part_rows(i), parts[i]);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        };
        try {
            started.emplace_back(scan);
        } catch (const std::system_error&) {
            scan();
        }
    }
    try {
        collect_updates(workbook, s, part_rows(0), parts[0]);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& t : started) t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    for (std::vector<Update>& part : parts)
        std::move(part.begin(), part.end(), std::back_inserter(updates));
    return updates;
}

}  // namespace

void apply_implied_intersections(model::Workbook& workbook,
                                 const std::vector<std::optional<ImpliedIntersectionNeed>>& needs) {
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        if (!plain_evaluation(SpeedDevice::ImpliedIntersectionScan) && s < needs.size() &&
            needs[s] && needs[s]->none_needed(workbook, s))
            continue;
        std::vector<Update> updates = sheet_updates(workbook, s);
        if (updates.empty()) continue;
        model::Sheet& writable = workbook.sheet_mut(s);
        // The value and style stay; only the formula record is replaced.
        for (Update& u : updates) writable.set_formula(u.row, u.col, std::move(u.formula));
    }
}

void ImpliedIntersectionNeed::note(const model::Formula& formula, CellRef at) {
    // The pass leaves dynamic and array formulas as they are, and parses
    // a formula kept as text only: that one may need anything.
    if (walk_ || formula.dynamic() || formula.array()) return;
    const Expr* tree = formula.parsed_tree();
    if (tree == nullptr) {
        walk_ = true;
        return;
    }
    if (tree->empty()) return;
    const void* store = tree->root().store();
    if (last_ < blocks_.size() && blocks_[last_].store == store) return;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i].store != store) continue;
        last_ = i;
        return;
    }
    const bool may_need = may_need_intersection(*tree, pending_);
    if (may_need && (placed_meaning(*tree, pending_) || !formula::spans_stay_when_moved(*tree))) {
        walk_ = true;
        return;
    }
    if (blocks_.size() == kMaxBlocks) {
        // A block that needs no @ is known again by its walk.
        walk_ = may_need;
        return;
    }
    last_ = blocks_.size();
    blocks_.push_back({*tree, store, at, may_need});
}

bool ImpliedIntersectionNeed::none_needed(const model::Workbook& workbook,
                                          std::size_t sheet) const {
    if (walk_) return false;
    Scratch scratch;
    for (const Block& b : blocks_) {
        if (b.asked && implied_intersections(workbook, sheet, b.at.row, b.at.col, b.tree, scratch))
            return false;
    }
    return true;
}

}  // namespace calvix::xlsx
