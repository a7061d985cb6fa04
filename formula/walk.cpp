// formula/walk.cpp — rebuilding trees bottom-up without recursion, and the
// reference queries.
#include "formula/walk.h"

#include <algorithm>

#include "core/limits.h"

namespace calvix::formula {

// ---------------------------------------------------------------------------
// Rewriting

NodeId RewriteContext::take(Node n) {
    // Node ids mean something only within their own tree, so the owner is settled first. An
    // original node goes through the copy table, a node already rebuilt keeps its id, and a
    // foreign node is copied on each call.
    if (n.same_tree(source_)) return copy_subtree(n.id());
    if (n.store() == builder_.node(0).store()) return n.id();  // already in the builder
    return builder_.copy(n);                                   // a node of another tree
}

NodeId RewriteContext::copy_subtree(NodeId top) {
    // The table makes repeated takes cheap and consistent: asking twice for the same original node
    // gives the same builder id.
    if (copies_[top] != kNone) return copies_[top];
    // Post-order with an explicit stack; each original node is copied once.
    struct Frame {
        NodeId id;
        std::uint32_t next;
    };
    std::vector<Frame> stack{{top, 0}};
    std::vector<NodeId> kids;
    while (!stack.empty()) {
        Frame& f = stack.back();
        const Node n = source_.at(f.id);
        if (f.next < n.child_count()) {
            // The index is advanced before the push, because push_back may move the stack's
            // storage and leave f dangling; the loop then fetches the top frame again.
            const NodeId c = n.child(f.next++).id();
            if (copies_[c] == kNone) stack.push_back({c, 0});
            continue;
        }
        kids.clear();
        for (std::uint32_t i = 0, count = n.child_count(); i < count; ++i)
            kids.push_back(copies_[n.child(i).id()]);
        // Every child has its copy by now, since a frame gets here only after all its children
        // were handled. The id is recorded before the pop, which ends the life of f.
        copies_[f.id] = builder_.rebuild(n, kids);
        stack.pop_back();
    }
    return copies_[top];
}

Expr rewrite(Expr tree, RewriteFn fn) {
    if (tree.empty()) return tree;
    const Node root = tree.root();
    const std::size_t count = tree.node_count();

    // result[id]: kUnvisited, kSame (the node stays as it is) or the id of
    // its replacement in the builder.
    constexpr NodeId kUnvisited = 0xFFFFFFFFu;
    // These two marks take the top values of NodeId and share the table with real builder ids, so
    // no replacement may have either value as its id.
    constexpr NodeId kSame = 0xFFFFFFFEu;
    std::vector<NodeId> result(count, kUnvisited);

    ExprBuilder builder;
    RewriteContext ctx(builder, root, count);

    struct Frame {
        NodeId id;
        std::uint32_t next;
    };
    std::vector<Frame> stack{{root.id(), 0}};
    std::vector<NodeId> kids;
    while (!stack.empty()) {
        Frame& f = stack.back();
        const Node n = root.at(f.id);
        const std::uint32_t children = n.child_count();
        if (f.next < children) {
            const NodeId c = n.child(f.next++).id();
            if (result[c] == kUnvisited) stack.push_back({c, 0});
            continue;
        }
        // The id is saved because f refers to the frame that the next line removes.
        const NodeId id = f.id;
        stack.pop_back();

        bool changed = false;
        // A child counts as changed whenever it has a builder id, so one replaced leaf causes a
        // rebuild of each ancestor up to the root.
        for (std::uint32_t i = 0; i < children && !changed; ++i)
            changed = result[n.child(i).id()] != kSame;
        Node shown = n;
        NodeId built = kSame;
        if (changed) {
            kids.clear();
            for (std::uint32_t i = 0; i < children; ++i) {
                const NodeId c = n.child(i).id();
                // Unchanged children are copied only now, when a rebuilt parent needs them. With
                // B1 replaced in SUM(A1,B1), A1 is copied at the moment SUM is rebuilt.
                kids.push_back(result[c] != kSame ? result[c] : ctx.copy_subtree(c));
            }
            built = builder.rebuild(n, kids);
            shown = builder.node(built);
        }
        // This must be set before the call, so that original() names the source node even when
        // shown is a rebuilt copy in the builder.
        ctx.original_ = n;
        const std::optional<NodeId> answer = fn(ctx, shown);
        // Without an answer the node keeps its rebuilt id, or kSame if nothing below it changed,
        // and that is what its parent will read.
        result[id] = answer ? *answer : built;
    }

    const NodeId top = result[root.id()];
    // kSame at the root means that no callback gave a replacement anywhere, so the input is handed
    // back, still shared.
    if (top == kSame) return tree;
    return builder.finish(top);
}

// ---------------------------------------------------------------------------
// Reference queries

RangeRef ref_bounds(const RefArea& area) noexcept {
    switch (area.kind) {
        case RefArea::Cell:
            return {{area.start.row, area.start.col}, {area.start.row, area.start.col}};
        case RefArea::Area:
            // Rows and columns are ordered separately, so any two opposite corners work: D9:B3
            // gives rows 2 to 8 and columns 1 to 3.
            return {
                {std::min(area.start.row, area.end.row), std::min(area.start.col, area.end.col)},
                {std::max(area.start.row, area.end.row), std::max(area.start.col, area.end.col)}};
        case RefArea::Rows:
            return {{std::min(area.first, area.last), 0},
                    {std::max(area.first, area.last), kLastCol}};
        case RefArea::Cols:
            return {{0, std::min(area.first, area.last)},
                    {kLastRow, std::max(area.first, area.last)}};
    }
    return {};
}

std::vector<FormulaRef> collect_refs(const Expr& tree) {
    std::vector<FormulaRef> refs;
    visit(tree, [&refs](Node n) {
        if (n.is(ExprKind::Ref)) refs.push_back({n.sheet(), n.area()});
    });
    return refs;
}

std::vector<std::string> collect_function_names(const Expr& tree) {
    std::vector<std::string> names;
    visit(tree, [&names](Node n) {
        if (n.is(ExprKind::Func)) names.emplace_back(n.name());
    });
    return names;
}

bool has_relative_part(const RefArea& a) noexcept {
    switch (a.kind) {
        case RefArea::Cell:
            return !a.start.row_abs || !a.start.col_abs;
        case RefArea::Area:
            return !a.start.row_abs || !a.start.col_abs || !a.end.row_abs || !a.end.col_abs;
        case RefArea::Rows:
        // Whole rows and columns have one flag per bound, so $3:5 is relative through its second
        // bound alone.
        case RefArea::Cols:
            return !a.first_abs || !a.last_abs;
    }
    return false;
}

bool has_relative_refs(const Expr& tree) {
    bool relative = false;
    visit(tree, [&relative](Node n) {
        // visit() has no early exit, so the remaining nodes are still walked after a hit; the flag
        // only spares them the check and keeps a later absolute reference from resetting the
        // answer.
        if (!relative && n.is(ExprKind::Ref)) relative = has_relative_part(n.area());
    });
    return relative;
}

}  // namespace calvix::formula
