// engine/cmd/formulas/evaluate_commands.cpp — Evaluate Formula's steps and
// "formulas.evaluate": a formula's value at a cell of the active sheet,
// through the evaluate-only entry, so no cell, spill, memo or calculation
// state is written.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "engine/cmd/edit/cell_entry.h"
#include "engine/cmd/formula_steps.h"
#include "engine/cmd/formulas/formulas_handlers.h"
#include "engine/commands/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/value_json.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "model/cells/formula.h"
#include "model/lambda_calls.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

// Evaluate Formula reports the innermost, rightmost sub-expressions of a
// formula past this many: the dialog shows no more, and each is one
// evaluation.
constexpr std::size_t kEvalStepsMax = 200;

struct Context {
    const Document* doc = nullptr;
    CellRef cell;
};

[[nodiscard]] std::expected<Context, CommandError> evaluate_context(Engine& engine,
                                                                    const Json& params) {
    auto doc = engine.active_document();
    if (!doc) return std::unexpected(doc.error());
    auto cell = cell_arg_active(engine, params, "cell");
    if (!cell) return std::unexpected(cell.error());
    return Context{*doc, cell->value_or((*doc)->selection.active)};
}

const std::string* formula_param(const Json& params) {
    if (!params.is_object()) return nullptr;
    const auto it = params.find("formula");
    return it != params.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// An operator whose result is a plain value, never a reference.
bool value_operator(formula::BinaryOp op) {
    return op <= formula::BinaryOp::Ge;
}

// The steps are evaluated innermost first, and an operation that stands
// alone gives the same value wherever it is evaluated: a later step reads
// that value through a bound name instead of evaluating it again, so a long
// chain of operations costs one evaluation per step, not one per step and
// level. So does a function standing alone where an operator reads it, so
// the step SUM(A1:A1000)+1 does not sum its range again.
class StepValues {
  public:
    explicit StepValues(calc::EvalOnlySession& session) : session_(session) {}

    Value eval(formula::Node node, std::uint64_t sheet, const CellRef& at) {
        if (const auto it = known_.find(node.id()); it != known_.end())
            return bindings_[it->second].value;
        if (const auto it = known_calls_.find(node.id()); it != known_calls_.end())
            return bindings_[it->second].value;
        formula::ExprBuilder builder;
        used_.clear();
        const formula::Expr tree = builder.finish(copy(builder, node, true, false));
        Value value = session_.eval(tree, used_, sheet, at.row, at.col);
        const bool operation =
            node.kind() == formula::ExprKind::Binary && value_operator(node.binary_op());
        if ((operation || node.kind() == formula::ExprKind::Func) && stands_alone(node)) {
            (operation ? known_ : known_calls_).emplace(node.id(), bindings_.size());
            bindings_.push_back(calc::EvalBinding{binding_name(bindings_.size()), value});
        }
        return value;
    }

  private:
    // The name a later step reads the value of step binding `n` by. The
    // space keeps it apart from every name a formula can spell, and the name
    // stays short enough to be copied without a heap block each time a step
    // reads it.
    static std::string binding_name(std::size_t n) { return " step " + std::to_string(n); }

    // True when nothing under `node` depends on where it stands in the
    // formula: no names (a LET or LAMBDA name means something only inside
    // its form) and no calls of a computed function. Operations already
    // known stand alone, so the walk stops at them.
    bool stands_alone(formula::Node node) const {
        std::vector<formula::Node> stack{node};
        while (!stack.empty()) {
            const formula::Node n = stack.back();
            stack.pop_back();
            if (n.kind() == formula::ExprKind::Name || n.kind() == formula::ExprKind::Call)
                return false;
            for (std::uint32_t i = 0; i < n.child_count(); ++i)
                if (!known_.contains(n.child(i).id())) stack.push_back(n.child(i));
        }
        return true;
    }

    std::optional<std::size_t> known_binding(formula::Node node, bool operand) const {
        if (const auto it = known_.find(node.id()); it != known_.end()) return it->second;
        if (!operand) return std::nullopt;
        if (const auto it = known_calls_.find(node.id()); it != known_calls_.end())
            return it->second;
        return std::nullopt;
    }

    // `operand`: the node is an operand of a value operator, which reads a
    // reference's values as it would read the values themselves.
    formula::NodeId copy(formula::ExprBuilder& builder, formula::Node node, bool root,
                         bool operand) {
        if (!root)
            if (const auto known = known_binding(node, operand)) {
                used_.push_back(bindings_[*known]);
                return builder.name(bindings_[*known].name);
            }
        if (node.child_count() == 0) return builder.copy(node);
        const bool operation =
            node.kind() == formula::ExprKind::Binary && value_operator(node.binary_op());
        std::vector<formula::NodeId> children;
        children.reserve(node.child_count());
        for (std::uint32_t i = 0; i < node.child_count(); ++i)
            children.push_back(copy(builder, node.child(i), false, operation));
        return builder.rebuild(node, children);
    }

    calc::EvalOnlySession& session_;
    std::vector<calc::EvalBinding> bindings_;
    // The bindings the tree being evaluated reads.
    std::vector<calc::EvalBinding> used_;
    std::unordered_map<formula::NodeId, std::size_t> known_;
    // Function steps already evaluated. A function may give a reference, so
    // its value stands in for it only as an operand of a value operator;
    // anywhere else (an argument, a range's end) it is evaluated again.
    std::unordered_map<formula::NodeId, std::size_t> known_calls_;
};

}  // namespace

CommandResult evaluate_formula(Engine& engine, const Json& params) {
    auto at = evaluate_context(engine, params);
    if (!at) return std::unexpected(at.error());
    const model::Workbook& wb = at->doc->workbook();
    const std::uint64_t sheet = at->doc->active_sheet();
    std::string text;
    if (const std::string* given = formula_param(params)) {
        std::string_view body = *given;
        while (!body.empty() && body.front() == '=') body.remove_prefix(1);
        text = body;
    } else {
        const model::Cell* cell = wb.sheet(sheet).cells().get(at->cell.row, at->cell.col);
        if (!cell || !cell->has_formula())
            return std::unexpected(CommandError::message("The cell has no formula."));
        text = cell->formula->text.view();
    }
    auto tree = formula::parse_formula(text);
    if (!tree) return std::unexpected(CommandError::message(tree.error().message));

    std::vector<formula::Node> nodes;
    formula::visit(*tree, [&](formula::Node n) { collect_eval_steps(nodes, n); });
    const std::size_t shown = std::min(nodes.size(), kEvalStepsMax);
    // One host for every step; each evaluation may draw a LAMBDA budget of
    // its own from the pool.
    calc::EvalOnlySession session(wb, calc::kLambdaBudget * (shown + 1));
    // A range is a step of its own and is read again by the function around
    // it: read once, shared by both.
    session.share_ranges();
    StepValues values(session);
    // Each step's text holds the texts of the steps inside it, printed just
    // before: they are copied, not printed again.
    formula::SubtreeTexts printed;
    // Each step is filled member by member, in key order, each placed at the
    // end: a braced list would build every pair as a list of two first.
    Json steps(Json::value_t::array);
    auto& step_list = steps.get_ref<Json::array_t&>();
    step_list.reserve(shown);
    for (std::size_t k = 0; k < shown; ++k) {
        const formula::Node node = nodes[nodes.size() - 1 - k];
        auto& step = step_list.emplace_back(Json::value_t::object).get_ref<Json::object_t&>();
        step.emplace_hint(step.end(), "expression", printed.text(node));
        step.emplace_hint(step.end(), "value", value_to_json(values.eval(node, sheet, at->cell)));
    }
    const Value result = values.eval(tree->root(), sheet, at->cell);
    return Json{
        {"formula", "=" + text}, {"steps", std::move(steps)}, {"result", value_to_json(result)}};
}

CommandResult evaluate(Engine& engine, const Json& params) {
    const std::string* given = formula_param(params);
    if (!given)
        return std::unexpected(CommandError::invalid("formulas.evaluate", "missing `formula`"));
    auto at = evaluate_context(engine, params);
    if (!at) return std::unexpected(at.error());
    std::string_view body = *given;
    if (!body.empty() && body.front() == '=') body.remove_prefix(1);
    auto tree = parse_entered_formula(body);
    if (!tree) return std::unexpected(tree.error());
    const model::Workbook& wb = at->doc->workbook();
    formula::Expr respelled = model::respell_lambda_calls(std::move(*tree), wb);
    if (auto message = check_argument_counts(respelled))
        return std::unexpected(CommandError::message(*message));
    return value_to_json(
        calc::eval_formula(wb, at->doc->active_sheet(), at->cell.row, at->cell.col, respelled));
}

}  // namespace calvix::engine
