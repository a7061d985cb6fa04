// formats/xlsx/write/file_formula.cpp — the program's formula trees in file form.
//
// Two passes over a copy of the tree: parameter names of LAMBDA and LET get
// "_xlpm." where they are in scope (a top-down walk, since scope flows from a
// call to its arguments), then every node is put in file form bottom-up.
// Chains of binary operators are walked with loops in both passes.
#include "formats/xlsx/write/file_formula.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/name_compare.h"
#include "core/unicode.h"
#include "formats/xlsx/future_functions.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/walk.h"
#include "functions/catalogue.h"

namespace calvix::xlsx {

namespace {

using formula::ExprBuilder;
using formula::ExprKind;
using formula::Node;
using formula::NodeId;
using formula::UnaryOp;

constexpr std::string_view kParamPrefix = "_xlpm.";
constexpr std::string_view kFunctionValuePrefix = "_xleta.";

// The argument of a call to `function` (upper case) with `count` arguments
// that takes a function: where GROUPBY and PIVOTBY aggregate with one, and
// where the LAMBDA helpers apply one. None for other calls.
std::optional<std::uint32_t> function_argument(std::string_view function, std::uint32_t count) {
    if (const functions::FunctionEntry* entry = functions::find_function(function);
        entry && entry->lambda_at != functions::kNoArgPosition)
        return entry->lambda_at;
    if (count == 0) return std::nullopt;
    if (function == "MAP") return count - 1;
    if (function == "BYROW" || function == "BYCOL") return 1;
    if (function == "REDUCE" || function == "SCAN" || function == "MAKEARRAY") return 2;
    return std::nullopt;
}

// A bare name there that is a built-in function's (SUM) stands for that
// function as a value: files mark it "_xleta.". As evaluation resolves it, a
// LAMBDA's or LET's parameter of that spelling comes first (their names have
// "_xlpm." by then), then a defined name, and only then the function.
std::optional<std::string> function_value_name(Node arg, const FormulaNames& names) {
    if (!arg.is(ExprKind::Name)) return std::nullopt;
    const std::string upper = ascii_uppercase(arg.name());
    if (upper.starts_with('_') || functions::find_function(upper) == nullptr) return std::nullopt;
    if (names.defines(arg.name())) return std::nullopt;
    return std::string(kFunctionValuePrefix) + upper;
}

// The argument of `n` that a file marks as a function value, if any.
std::optional<std::uint32_t> marked_function_argument(Node n, const FormulaNames& names) {
    const auto at = function_argument(ascii_uppercase(n.name()), n.arg_count());
    if (!at || *at >= n.arg_count() || !function_value_name(n.arg(*at), names)) return std::nullopt;
    return at;
}

bool declares_params(Node n) {
    return n.is(ExprKind::Func) && (n.name() == "LET" || n.name() == "LAMBDA");
}

using Scope = std::vector<std::string>;

bool in_scope(const Scope& scope, std::string_view name) {
    for (const std::string& s : scope)
        if (eq_ignore_ascii_case(s, name)) return true;
    return false;
}

std::string prefixed(std::string_view name) {
    std::string out(kParamPrefix);
    out += name;
    return out;
}

// Copies the tree into `b`, naming parameters in scope with "_xlpm.".
class ParamPrefixer {
  public:
    explicit ParamPrefixer(ExprBuilder& b) : b_(b) {}

    NodeId run(Node n, const Scope& scope) {
        switch (n.kind()) {
            case ExprKind::Name:
                return in_scope(scope, n.name()) ? b_.name(prefixed(n.name())) : b_.copy(n);
            case ExprKind::Func:
                return declares_params(n) ? declaring_call(n, scope) : plain_call(n, scope);
            case ExprKind::Binary:
                return binary_chain(n, scope);
            case ExprKind::Unary:
            case ExprKind::Call:
            case ExprKind::Paren: {
                std::vector<NodeId> kids;
                for (std::uint32_t i = 0; i < n.child_count(); ++i)
                    kids.push_back(run(n.child(i), scope));
                return b_.rebuild(n, kids);
            }
            default:
                return b_.copy(n);
        }
    }

  private:
    NodeId declaring_call(Node n, const Scope& scope) {
        const bool is_let = n.name() == "LET";
        Scope inner = scope;
        std::optional<std::string> pending;  // a LET name, visible after its value
        std::vector<NodeId> args;
        const std::uint32_t count = n.arg_count();
        for (std::uint32_t i = 0; i < count; ++i) {
            const Node arg = n.arg(i);
            const bool declaring = i + 1 < count && (!is_let || i % 2 == 0);
            if (declaring && arg.is(ExprKind::Name)) {
                args.push_back(b_.name(prefixed(arg.name())));
                if (is_let)
                    pending = std::string(arg.name());
                else
                    inner.emplace_back(arg.name());
                continue;
            }
            args.push_back(run(arg, inner));
            if (pending) {
                inner.push_back(std::move(*pending));
                pending.reset();
            }
        }
        return b_.func(n.name(), args);
    }

    NodeId plain_call(Node n, const Scope& scope) {
        std::vector<NodeId> args;
        for (std::uint32_t i = 0; i < n.arg_count(); ++i) args.push_back(run(n.arg(i), scope));
        if (!scope.empty() && in_scope(scope, n.name())) return b_.func(prefixed(n.name()), args);
        return b_.func(n.name(), args);
    }

    // A left spine of binary operators in a loop: only right operands recurse.
    NodeId binary_chain(Node n, const Scope& scope) {
        std::vector<Node> spine;
        Node at = n;
        while (at.is(ExprKind::Binary)) {
            spine.push_back(at);
            at = at.left();
        }
        NodeId left = run(at, scope);
        for (std::size_t i = spine.size(); i-- > 0;) {
            const NodeId right = run(spine[i].right(), scope);
            left = b_.binary(spine[i].binary_op(), left, right);
        }
        return left;
    }

    ExprBuilder& b_;
};

// One node (children already in file form) in file form; none: unchanged.
std::optional<NodeId> file_form_node(formula::RewriteContext& ctx, Node n,
                                     const FormulaNames& names) {
    ExprBuilder& b = ctx.builder();
    switch (n.kind()) {
        case ExprKind::StructRef:
            return b.name(formula::write_struct_ref(n.struct_ref(), false));
        case ExprKind::Unary: {
            const UnaryOp op = n.unary_op();
            if (op == UnaryOp::ImplicitIntersection)
                return b.func("_xlfn.SINGLE", {ctx.take(n.operand())});
            if (op == UnaryOp::Spill) {
                if (n.operand().is(ExprKind::Error)) return ctx.take(n.operand());
                return b.func("_xlfn.ANCHORARRAY", {ctx.take(n.operand())});
            }
            if (formula::is_trim(op)) {
                const double k = static_cast<double>(static_cast<int>(formula::trim_kind(op)) + 1);
                return b.func("_xlfn.TRIMRANGE", {ctx.take(n.operand()), b.number(k), b.number(k)});
            }
            return std::nullopt;
        }
        case ExprKind::Func: {
            std::optional<std::string> name = xlfn_prefixed_name(n.name());
            const std::optional<std::uint32_t> marked = marked_function_argument(n, names);
            if (!name && !marked) return std::nullopt;
            std::vector<NodeId> args;
            for (std::uint32_t i = 0; i < n.arg_count(); ++i)
                args.push_back(i == marked ? b.name(*function_value_name(n.arg(i), names))
                                           : ctx.take(n.arg(i)));
            return b.func(name ? *name : std::string(n.name()), args);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

bool needs_file_rewrite(const formula::Expr& tree, const FormulaNames& names) {
    bool found = false;
    formula::visit(tree, [&](Node n) {
        if (found) return;
        switch (n.kind()) {
            case ExprKind::StructRef:
                found = true;
                break;
            case ExprKind::Unary: {
                const UnaryOp op = n.unary_op();
                found = op != UnaryOp::Neg && op != UnaryOp::Plus && op != UnaryOp::Percent;
                break;
            }
            case ExprKind::Func:
                found = declares_params(n) || xlfn_prefixed_name(n.name()).has_value() ||
                        marked_function_argument(n, names).has_value();
                break;
            default:
                break;
        }
    });
    return found;
}

std::string file_formula_text(const formula::Expr& tree, const FormulaNames& names) {
    if (tree.empty()) return {};
    if (!needs_file_rewrite(tree, names)) return formula::formula_text(tree);
    ExprBuilder builder;
    ParamPrefixer prefixer(builder);
    const NodeId root = prefixer.run(tree.root(), Scope{});
    formula::Expr copy = builder.finish(root);
    return formula::formula_text_names_as_held(formula::rewrite(
        std::move(copy),
        [&](formula::RewriteContext& ctx, Node n) { return file_form_node(ctx, n, names); }));
}

std::string formula_for_file(std::string_view text, const FormulaNames& names) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    auto tree = formula::parse_formula(text);
    if (!tree) return std::string(text);
    return file_formula_text(*tree, names);
}

std::string formula_text_for_cell(const model::Formula& formula, const FormulaNames& names) {
    const std::optional<formula::Expr> tree = formula.tree();
    if (!tree) return std::string(formula.text());
    return file_formula_text(*tree, names);
}

}  // namespace calvix::xlsx
