// formats/xlsx/write/array_formula_check.cpp — the entry of the array-use analysis
// for the worksheet writer.
#include "formats/xlsx/write/array_formula_check.h"

#include "formats/xlsx/array_use/array_use.h"

namespace calvix::xlsx {

namespace {

// Whether any node of the tree is `@`: every node of a finished tree is
// reachable, so its node list is read in place.
bool holds_implicit_intersection(const formula::Expr& tree) noexcept {
    const formula::Node root = tree.root();
    const std::size_t count = tree.node_count();
    for (std::size_t id = 0; id < count; ++id) {
        const formula::Node n = root.at(static_cast<formula::NodeId>(id));
        if (n.kind() == formula::ExprKind::Unary &&
            n.unary_op() == formula::UnaryOp::ImplicitIntersection)
            return true;
    }
    return false;
}

}  // namespace

bool needs_array_formula(const model::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                         std::uint32_t col, const model::Formula& formula) {
    const std::optional<formula::Expr> tree = formula.tree();
    if (!tree || tree->empty()) return false;
    ArrayUseContext context{workbook, row, col, {}, kArrayUseVisitBudget};
    const ArrayUse use = analyze_array_use(context, tree->root(), sheet, false, 0);
    return use.multi_valued || use.lifted || holds_implicit_intersection(*tree);
}

}  // namespace calvix::xlsx
