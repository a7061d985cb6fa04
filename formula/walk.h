// formula/walk.h — the generic tree walkers: visiting every node, rebuilding a
// tree bottom-up through a callback, and the small reference queries built on
// them (bounds of a reference, the references and function names a formula
// uses, whether it has relative references).
//
// Nothing here recurses: the walkers keep their own stacks on the heap, so a
// formula that is a chain of thousands of operators (1+1+…+1) is walked on a
// small thread stack. Deep copies and structural comparison are Expr::clone
// and Expr::eq (formula/expr.h); destruction of a tree is flat by design.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "formula/expr.h"
#include "formula/expr_builder.h"

namespace calvix::formula {

// ---------------------------------------------------------------------------
// Visiting

// Calls `fn(Node)` once for every node under `root`, parents before children
// (pre-order), children left to right: left operand before right, callee
// before arguments, arguments in order, array elements row by row. The
// callback only reads.
template <class F>
void visit(Node root, F&& fn) {
    std::vector<Node> pending;
    pending.push_back(root);
    while (!pending.empty()) {
        const Node n = pending.back();
        pending.pop_back();
        fn(n);
        for (std::uint32_t i = n.child_count(); i-- > 0;) pending.push_back(n.child(i));
    }
}

template <class F>
void visit(const Expr& tree, F&& fn) {
    if (!tree.empty()) visit(tree.root(), std::forward<F>(fn));
}

// Whether any node stored in `tree`'s block answers `pred(Node)`: one pass
// over the block's nodes in storage order, without a stack or an allocation.
// Every node of the tree lies in its block, so a false answer is exact; a
// true one may come from a node the tree no longer reaches, so a caller uses
// it only to skip work that would change nothing.
template <class F>
bool block_has_node(const Expr& tree, F&& pred) {
    if (tree.empty()) return false;
    const Node root = tree.root();
    const std::size_t count = tree.node_count();
    for (std::size_t id = 0; id < count; ++id)
        if (pred(root.at(static_cast<NodeId>(id)))) return true;
    return false;
}

// ---------------------------------------------------------------------------
// Rewriting

// What a rewrite callback works with: the builder that holds the new tree, and
// a way to use any node it is shown (or a child of one) inside a replacement.
class RewriteContext {
  public:
    // Where replacement nodes are built (`builder().error(ErrorKind::Ref)`).
    ExprBuilder& builder() noexcept { return builder_; }
    // The id, in the builder, of a node the callback was shown or one of its
    // descendants; a node still in the original tree is copied over (once),
    // and so is a node of any other tree.
    NodeId take(Node n);
    // The node of the tree being rewritten that the callback stands for, as
    // it was before its children were rewritten: marks kept by node id find
    // their node even when the shown node is a rebuilt copy.
    Node original() const noexcept { return original_; }

  private:
    friend Expr rewrite(Expr tree, FunctionRef<std::optional<NodeId>(RewriteContext&, Node)> fn);
    RewriteContext(ExprBuilder& builder, Node source, std::size_t nodes)
        : builder_(builder), source_(source), copies_(nodes, kNone) {}

    static constexpr NodeId kNone = 0xFFFFFFFFu;
    NodeId copy_subtree(NodeId id);

    ExprBuilder& builder_;
    Node source_;                 // the root of the tree being rewritten
    std::vector<NodeId> copies_;  // original id -> its copy in the builder
    Node original_;
};

// The callback of `rewrite`: given a node whose children have already been
// rewritten, gives the replacement's id in `ctx.builder()`, or nothing to keep
// the node as it is.
using RewriteFn = FunctionRef<std::optional<NodeId>(RewriteContext& ctx, Node node)>;

// Rebuilds `tree` bottom-up. For every node, first its children are rewritten
// (in visiting order), then the node, with its new children, is handed to
// `fn`, whose answer takes its place; the callback is called exactly once per
// node, children before parents, and may answer a node of another kind (a
// reference may become an error literal). Leaves are handed over as they are.
// When no callback changes anything, the same shared tree comes back and
// nothing is copied; otherwise only the changed nodes and their ancestors are
// rebuilt, the untouched subtrees copied as they are.
Expr rewrite(Expr tree, RewriteFn fn);

// ---------------------------------------------------------------------------
// Reference queries

// The rectangle a reference area covers, corners ordered (start top left):
// a cell gives itself twice; whole rows span columns 0 to kLastCol; whole
// columns span rows 0 to kLastRow.
RangeRef ref_bounds(const RefArea& area) noexcept;

// One reference of a formula: its sheet part and its area.
struct FormulaRef {
    SheetTarget sheet;
    RefArea area;

    friend bool operator==(const FormulaRef&, const FormulaRef&) = default;
};

// The references of a tree (every Expr::Ref) in pre-order, duplicates kept.
std::vector<FormulaRef> collect_refs(const Expr& tree);

// The names of every Expr::Func in pre-order, duplicates kept.
std::vector<std::string> collect_function_names(const Expr& tree);

// True when some part of the area is written without "$".
bool has_relative_part(const RefArea& area) noexcept;

// True when some reference has a part written without "$" (names and
// structured references do not count).
bool has_relative_refs(const Expr& tree);

}  // namespace calvix::formula
