// engine/command_families/formulas/evaluate_commands.cpp — Evaluate Formula's steps and
// "formulas.evaluate": a formula's value at a cell of the active sheet,
// through the evaluate-only entry, so no cell, spill, memo or calculation
// state is written.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/pass/eval_formula.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_families/edit/cell_entry.h"
#include "engine/command_families/formula_steps.h"
#include "engine/command_families/formulas/formula_preview.h"
#include "engine/command_families/formulas/formulas_handlers.h"
#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/param_readers.h"
#include "engine/engine.h"
#include "engine/helpers/value_json.h"
#include "engine/limits.h"
#include "formula/expr_builder.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "functions/catalogue.h"
#include "functions/catalogue_entry.h"
#include "model/cells/formula.h"
#include "model/lambda_calls.h"

namespace calvix::engine {

namespace {

using Json = nlohmann::json;

struct Context {
    const Document* doc = nullptr;
    CellRef cell;
};

[[nodiscard]] calvix::Expected<Context, CommandError> evaluate_context(Engine& engine,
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
// that value instead of evaluating it again, so a long chain of operations
// costs one evaluation per step, not one per step and level. So does a
// function standing alone where an operator reads it, so the step
// SUM(A1:A1000)+1 does not sum its range again. An operation over values
// already known (or over literals and references) is applied to them
// directly; a step that reads no known value is evaluated where it lies in
// the tree; only a step that reads known values among parts still to
// evaluate is copied out, with those values bound to names.
class StepValues {
  public:
    StepValues(calc::EvalOnlySession& session, const formula::Expr& tree, std::uint64_t sheet,
               const CellRef& at)
        : session_(session), sheet_(sheet), at_(at), known_(tree.node_count()) {}

    Value eval(formula::Node node) {
        if (const Known* k = known(node); k && k->value != kNone) return values_[k->value];
        const bool operation = value_operation(node);
        Value value = operation ? operation_value(node) : fresh(node);
        if ((operation || node.kind() == formula::ExprKind::Func) && keeps(value) &&
            stands_alone(node)) {
            known_[node.id()] = Known{static_cast<std::uint32_t>(values_.size()), !operation};
            values_.push_back(value);
        }
        return value;
    }

  private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    // What is known of a node: the index of its value, and whether it is a
    // function's. A function may give a reference, so its value stands in
    // for it only as an operand of a value operator; anywhere else (an
    // argument, a range's end) it is evaluated again.
    struct Known {
        std::uint32_t value = kNone;
        bool call = false;
    };

    // Whether `value` is kept for later steps: arrays only while all kept
    // together stay within kMaxKeptStepElements, so the steps of a formula
    // over whole blocks of columns do not hold one such array each.
    bool keeps(const Value& value) {
        if (!value.is_array()) return true;
        const std::size_t elements = value.as_array().data.size();
        if (elements > kept_elements_left_) return false;
        kept_elements_left_ -= elements;
        return true;
    }

    static bool value_operation(formula::Node node) {
        return node.kind() == formula::ExprKind::Binary && value_operator(node.binary_op());
    }

    // A node whose value is the same evaluated alone as an operand, with
    // nothing to draw from the random state.
    static bool plain_leaf(formula::Node node) {
        switch (node.kind()) {
            case formula::ExprKind::Number:
            case formula::ExprKind::Text:
            case formula::ExprKind::Bool:
            case formula::ExprKind::Error:
            case formula::ExprKind::Ref:
                return true;
            default:
                return false;
        }
    }

    const Known* known(formula::Node node) const {
        return node.id() < known_.size() ? &known_[node.id()] : nullptr;
    }

    // `operand`: the node is an operand of a value operator, which reads a
    // reference's values as it would read the values themselves.
    std::optional<std::uint32_t> known_value(formula::Node node, bool operand) const {
        const Known* k = known(node);
        if (!k || k->value == kNone || (k->call && !operand)) return std::nullopt;
        return k->value;
    }

    // The name a step reads known value `n` by in a copied tree. The space
    // keeps it apart from every name a formula can spell.
    static std::string binding_name(std::size_t n) { return " step " + std::to_string(n); }

    // The copy reads both operands by name and combines them; so does this,
    // without the copy.
    Value operation_value(formula::Node node) {
        const formula::Node left = node.child(0);
        const formula::Node right = node.child(1);
        const auto direct = [&](formula::Node n) { return known_value(n, true) || plain_leaf(n); };
        if (!direct(left) || !direct(right)) return fresh(node);
        Value l = operand_value(left);
        Value r = operand_value(right);
        return session_.combine(node.binary_op(), std::move(l), std::move(r));
    }

    Value operand_value(formula::Node node) {
        if (const auto k = known_value(node, true)) return values_[*k];
        return session_.eval_node(node, {}, sheet_, at_.row, at_.col);
    }

    // The value of `node` evaluated anew: where it lies when it reads no
    // known value, else a copy of it reading them by name.
    Value fresh(formula::Node node) {
        if (!reads_known(node, true, false))
            return session_.eval_node(node, {}, sheet_, at_.row, at_.col);
        formula::ExprBuilder builder;
        used_.clear();
        const formula::Expr tree = builder.finish(copy(builder, node, true, false));
        return session_.eval(tree, used_, sheet_, at_.row, at_.col);
    }

    // RAND and its kin: each call draws the next number of a state every
    // evaluation starts afresh, so such a call alone gives the first number
    // and beside others a later one.
    static bool draws_anew(formula::Node node) {
        if (node.kind() != formula::ExprKind::Func) return false;
        const functions::FunctionEntry* fn = functions::find_function(node.name());
        return fn != nullptr && fn->is_volatile;
    }

    // True when nothing under `node` depends on where it stands in the
    // formula: no names (a LET or LAMBDA name means something only inside
    // its form), no calls of a computed function and no call that draws
    // anew. Operations already known stand alone, so the walk stops at them.
    bool stands_alone(formula::Node node) {
        std::vector<formula::Node>& stack = walk_;
        stack.assign(1, node);
        while (!stack.empty()) {
            const formula::Node n = stack.back();
            stack.pop_back();
            if (n.kind() == formula::ExprKind::Name || n.kind() == formula::ExprKind::Call ||
                draws_anew(n))
                return false;
            for (std::uint32_t i = 0; i < n.child_count(); ++i)
                if (!known_value(n.child(i), false)) stack.push_back(n.child(i));
        }
        return true;
    }

    // True when `copy` would put a known value's name somewhere in the copy.
    bool reads_known(formula::Node node, bool root, bool operand) const {
        if (!root && known_value(node, operand)) return true;
        const bool operation = value_operation(node);
        for (std::uint32_t i = 0; i < node.child_count(); ++i)
            if (reads_known(node.child(i), false, operation)) return true;
        return false;
    }

    formula::NodeId copy(formula::ExprBuilder& builder, formula::Node node, bool root,
                         bool operand) {
        if (!root)
            if (const auto k = known_value(node, operand)) {
                used_.push_back(calc::EvalBinding{binding_name(*k), values_[*k]});
                return builder.name(used_.back().name);
            }
        if (node.child_count() == 0) return builder.copy(node);
        const bool operation = value_operation(node);
        std::vector<formula::NodeId> children;
        children.reserve(node.child_count());
        for (std::uint32_t i = 0; i < node.child_count(); ++i)
            children.push_back(copy(builder, node.child(i), false, operation));
        return builder.rebuild(node, children);
    }

    calc::EvalOnlySession& session_;
    std::uint64_t sheet_;
    CellRef at_;
    // By node id.
    std::vector<Known> known_;
    std::vector<Value> values_;
    // The bindings the copied tree being evaluated reads.
    std::vector<calc::EvalBinding> used_;
    // The nodes stands_alone has still to look at, kept from step to step.
    std::vector<formula::Node> walk_;
    std::size_t kept_elements_left_ = kMaxKeptStepElements;
};

constexpr PreviewBounds kStepPreview{kMaxStepPreviewElements, kMaxStepPreviewTextBytes};

// The values of the last `shown` of `nodes`, innermost first, then the
// value of the whole formula, all taken before the reply is built: the
// session and its host are gone by then. Each is kept as its preview (a
// step may read a whole block of columns), and `cut` lists those cut: the
// step's index, or `shown` for the formula's value, with the value's extent.
std::vector<Value> step_values(const model::Workbook& wb, std::uint64_t sheet, const CellRef& at,
                               const formula::Expr& tree, const std::vector<formula::Node>& nodes,
                               std::size_t shown, std::vector<std::pair<std::size_t, Json>>& cut) {
    // One host for every step; each evaluation may draw a LAMBDA budget of
    // its own from the pool.
    calc::EvalOnlySession session(wb, calc::kLambdaBudget * (shown + 1));
    // A range is a step of its own and is read again by the function around
    // it: read once, shared by both.
    session.share_ranges();
    StepValues steps(session, tree, sheet, at);
    std::vector<Value> values;
    values.reserve(shown + 1);
    const auto keep = [&](ValuePreview preview) {
        if (preview.cut()) cut.emplace_back(values.size(), preview.extent.get());
        values.push_back(std::move(preview.shown));
    };
    for (std::size_t k = 0; k < shown; ++k) {
        const formula::Node node = nodes[nodes.size() - 1 - k];
        // A reference step is shown from the cells it names, never read
        // into an array of its own: the function around it reads it anyway.
        if (node.kind() == formula::ExprKind::Ref) {
            formula::ExprBuilder builder;
            keep(formula_preview(session, builder.finish(builder.copy(node)), sheet, at,
                                 kStepPreview));
        } else {
            keep(value_preview(steps.eval(node), kStepPreview));
        }
    }
    keep(value_preview(steps.eval(tree.root()), kStepPreview));
    return values;
}

}  // namespace

FlatReplyResult evaluate_formula(Engine& engine, const Json& params) {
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
        model::CellPtr cell = wb.sheet(sheet).cells().get(at->cell.row, at->cell.col);
        if (!cell || !cell->has_formula())
            return std::unexpected(CommandError::message("The cell has no formula."));
        text = cell->formula->text();
    }
    auto tree = formula::parse_formula(text);
    if (!tree) return std::unexpected(CommandError::message(tree.error().message));

    std::vector<formula::Node> nodes;
    formula::visit(*tree, [&](formula::Node n) { collect_eval_steps(nodes, n); });
    const std::size_t shown = std::min(nodes.size(), kEvalStepsMax);
    std::vector<std::pair<std::size_t, Json>> cut;
    std::vector<Value> values = step_values(wb, sheet, at->cell, *tree, nodes, shown, cut);
    // Each step's text holds the texts of the steps inside it, printed just
    // before: they are copied, not printed again.
    formula::SubtreeTexts printed;
    ValueRecords steps{{"expression", "value"}, {}};
    steps.fields.reserve(2 * shown);
    for (std::size_t k = 0; k < shown; ++k) {
        steps.fields.push_back(Value::text_from_string(printed.text(nodes[nodes.size() - 1 - k])));
        steps.fields.push_back(std::move(values[k]));
    }
    // A value shown cut is said so, with its whole extent, so a reader knows
    // the value is larger than what it sees.
    std::optional<Json> result_cut;
    Json steps_cut = Json::array();
    for (auto& [index, extent] : cut) {
        if (index == shown) {
            result_cut = std::move(extent);
        } else {
            extent["step"] = index;
            steps_cut.push_back(std::move(extent));
        }
    }
    FlatReply reply = FlatReply::object();
    reply.add("formula", Value::text_from_string("=" + text));
    reply.add("result", std::move(values.back()));
    if (result_cut) reply.add("resultTruncated", JsonValue(std::move(*result_cut)));
    reply.add("steps", std::move(steps));
    if (!steps_cut.empty()) reply.add("stepsTruncated", JsonValue(std::move(steps_cut)));
    return reply;
}

CommandResult evaluate(Engine& engine, const Json& params) {
    const std::string* given = formula_param(params);
    if (!given)
        return std::unexpected(
            CommandError::invalid(command_ids::kFormulasEvaluate, "missing `formula`"));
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
