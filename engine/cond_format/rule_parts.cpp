// engine/cond_format/rule_parts.cpp — finding the parts of a rule formula that
// are the same at every cell, and evaluating the rest with them bound.
#include "engine/cond_format/rule_parts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/plain_evaluation.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/rewrite.h"
#include "formula/walk.h"
#include "functions/catalogue.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

using formula::ExprKind;
using formula::Node;

// What the walk over one formula knows: whether each node is the same at
// every cell, and whether a bare function name may stand as an argument
// (no LET or LAMBDA could bind it, no defined name takes it).
class PartFinder {
  public:
    PartFinder(const model::Workbook& workbook, std::uint64_t sheet, const formula::Expr& tree)
        : workbook_(workbook), sheet_(sheet), same_(tree.node_count(), kUnknown) {
        formula::visit(tree, [&](Node n) {
            if (n.is(ExprKind::Func) && (n.name() == "LET" || n.name() == "LAMBDA"))
                binds_names_ = true;
        });
    }

    // Whether the node's value is the same at every cell.
    bool same_everywhere(Node n) {
        std::int8_t& known = same_[n.id()];
        if (known == kUnknown) known = own_rule(n) ? kYes : kNo;
        return known == kYes;
    }

  private:
    static constexpr std::int8_t kUnknown = -1, kNo = 0, kYes = 1;

    bool children_same(Node n) {
        for (std::uint32_t i = 0; i < n.child_count(); ++i)
            if (!same_everywhere(n.child(i))) return false;
        return true;
    }

    bool own_rule(Node n) {
        switch (n.kind()) {
            case ExprKind::Number:
            case ExprKind::Text:
            case ExprKind::Bool:
            case ExprKind::Error:
            case ExprKind::Missing:
                return true;
            case ExprKind::Array:
            case ExprKind::Paren:
            case ExprKind::Binary:
                return children_same(n);
            case ExprKind::Ref:
                return !formula::has_relative_part(n.area());
            case ExprKind::Name:
                return bare_function_name(n.name());
            case ExprKind::StructRef:  // [@Column] is the cell's row
            case ExprKind::Call:
                return false;
            case ExprKind::Unary:
                return n.unary_op() != formula::UnaryOp::ImplicitIntersection && children_same(n);
            case ExprKind::Func:
                return call_same_everywhere(n);
        }
        return false;
    }

    bool call_same_everywhere(Node n) {
        const functions::FunctionEntry* entry = functions::find_function(n.name());
        if (entry == nullptr || entry->is_volatile || entry->volatile_when_collected) return false;
        // The evaluator's own forms fill a left-out argument from the cell
        // (ROW(), COLUMN()).
        if (entry->lazy_form != functions::LazyForm::None) {
            if (n.arg_count() == 0) return false;
            for (std::uint32_t i = 0; i < n.arg_count(); ++i)
                if (n.arg(i).is(ExprKind::Missing)) return false;
        }
        return children_same(n);
    }

    bool bare_function_name(std::string_view name) const {
        if (binds_names_ || workbook_.find_name(name, sheet_) != nullptr) return false;
        std::string upper(name);
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return functions::find_function(upper) != nullptr;
    }

    const model::Workbook& workbook_;
    std::uint64_t sheet_;
    std::vector<std::int8_t> same_;
    bool binds_names_ = false;
};

// The name a part is bound to: a space cannot stand in a name written in a
// formula, so no name of the formula or the workbook meets it.
std::string part_name(std::size_t i) {
    return " part " + std::to_string(i);
}

}  // namespace

RuleFormulaParts split_rule_formula(const model::Workbook& workbook, std::uint64_t sheet,
                                    CellRef base, std::string_view text, const Clock& clock) {
    RuleFormulaParts out;
    if (text.starts_with('=')) text.remove_prefix(1);
    auto parsed = formula::parse_formula(text);
    if (!parsed) return out;
    const formula::Expr& tree = *parsed;
    PartFinder finder(workbook, sheet, tree);

    // The largest parts, top down: a node the same everywhere whose value is
    // no reference becomes one and is not looked into; one that yields a
    // reference (INDEX, OFFSET, IF of ranges …) is looked into instead. A
    // leaf is left as it is: reading it again costs what binding it would.
    std::vector<formula::NodeId> parts;
    std::vector<Node> pending{tree.root()};
    while (!pending.empty()) {
        const Node n = pending.back();
        pending.pop_back();
        if (n.child_count() == 0) continue;
        if (!plain_evaluation(SpeedDevice::RuleParts) && finder.same_everywhere(n)) {
            formula::ExprBuilder b;
            const formula::Expr part = b.finish(b.copy(n));
            if (std::optional<Value> value =
                    calc::eval_formula_value(workbook, sheet, base.row, base.col, part, clock)) {
                parts.push_back(n.id());
                out.bindings.push_back({part_name(out.bindings.size()), std::move(*value)});
                continue;
            }
        }
        for (std::uint32_t i = n.child_count(); i-- > 0;) pending.push_back(n.child(i));
    }

    out.tree = formula::rewrite(
        tree, [&](formula::RewriteContext& ctx, Node) -> std::optional<formula::NodeId> {
            const auto at = std::find(parts.begin(), parts.end(), ctx.original().id());
            if (at == parts.end()) return std::nullopt;
            return ctx.builder().name(out.bindings[std::size_t(at - parts.begin())].name);
        });
    return out;
}

Value eval_rule_formula_at(const RuleFormulaParts& parts, const model::Workbook& workbook,
                           std::uint64_t sheet, CellRef base, std::uint32_t row, std::uint32_t col,
                           const Clock& clock) {
    if (parts.tree.empty()) return Value::error(ErrorKind::Name);
    const formula::Expr moved =
        formula::offset_refs(parts.tree, static_cast<std::int64_t>(row) - base.row,
                             static_cast<std::int64_t>(col) - base.col);
    return calc::eval_formula_bound(workbook, sheet, row, col, moved, parts.bindings, clock);
}

}  // namespace calvix::engine
