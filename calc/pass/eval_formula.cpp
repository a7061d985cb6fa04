// calc/pass/eval_formula.cpp — evaluate-only calls: a fresh host over an empty
// formula map, one context, and the NOW serial from the clock.
#include "calc/pass/eval_formula.h"

#include "calc/base/limits.h"
#include "calc/base/out_of_memory.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/operators.h"
#include "calc/pass/calc_host.h"
#include "formula/parser.h"
#include "model/date_system.h"
#include "model/workbook.h"

namespace calvix::calc {

double current_serial(const Clock& clock) {
    const std::optional<double> millis = now_millis(clock);
    if (!millis) return kUnreadableClockSerial;
    return *millis / 86'400'000.0 + 25'569.0;
}

Value eval_formula(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                   std::uint32_t col, const formula::Expr& tree, const Clock& clock) {
    return eval_formula_bound(workbook, sheet, row, col, tree, {}, clock);
}

Value eval_formula_bound(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                         std::uint32_t col, const formula::Expr& tree,
                         std::span<const EvalBinding> bindings, const Clock& clock) {
    if (tree.empty()) return Value::error(ErrorKind::Name);
    const FormulaMap no_formulas;
    std::uint64_t random_state = kEvalOnlyRandomState;
    // The clock is read when the formula first asks for the time, so a
    // caller can tell from its clock whether the value depends on it.
    CalcHost host(workbook, no_formulas, random_state, clock);
    return value_or_out_of_memory([&] {
        EvalState ctx(host, sheet, row, col);
        ctx.scopes.reserve(bindings.size());
        for (const EvalBinding& b : bindings) ctx.scopes.push_back({b.name, Operand(b.value)});
        return eval_value(ctx, tree.root());
    });
}

std::optional<Value> eval_formula_value(const model::Workbook& workbook, std::uint64_t sheet,
                                        std::uint32_t row, std::uint32_t col,
                                        const formula::Expr& tree, const Clock& clock) {
    if (tree.empty()) return Value::error(ErrorKind::Name);
    const FormulaMap no_formulas;
    std::uint64_t random_state = kEvalOnlyRandomState;
    CalcHost host(workbook, no_formulas, random_state, clock);
    bool value = false;
    Value result = value_or_out_of_memory([&] {
        EvalState ctx(host, sheet, row, col);
        Operand operand = eval_expr(ctx, tree.root());
        value = operand.is_value();
        return value ? std::move(operand.value()) : Value();
    });
    // Running out of memory is not what the formula gives: another call may
    // not meet it.
    if (!value || (result.is_error() && result.as_error() == kOutOfMemoryError))
        return std::nullopt;
    return result;
}

struct EvalOnlySession::State {
    FormulaMap no_formulas;
    std::uint64_t random_state = kEvalOnlyRandomState;
    std::uint64_t budget = 0;
    CalcHost host;
    // One context serves every call: a call sets afresh what an evaluation
    // may have changed, and the scopes keep their storage (and the names
    // bound last) for the next call.
    EvalState ctx;

    State(const model::Workbook& workbook, std::uint64_t lambda_budget, const Clock& clock)
        : budget(lambda_budget),
          host(workbook, no_formulas, random_state, current_serial(clock)),
          ctx(host, 0, 0, 0) {}
};

EvalOnlySession::EvalOnlySession(const model::Workbook& workbook, std::uint64_t budget,
                                 const Clock& clock)
    : state_(std::make_unique<State>(workbook, budget, clock)) {}

EvalOnlySession::~EvalOnlySession() = default;

std::uint64_t EvalOnlySession::budget() const noexcept {
    return state_->budget;
}

const model::Workbook& EvalOnlySession::workbook() const noexcept {
    return state_->host.workbook();
}

void EvalOnlySession::share_ranges() noexcept {
    state_->host.share_every_range = true;
}

namespace {

// Runs `evaluate(ctx)` on the session's one context, set up as a fresh one
// would be, and keeps the LAMBDA work it leaves.
template <class Evaluate>
Value run_on_session(EvalState& ctx, std::uint64_t& budget, std::uint64_t& random_state,
                     std::span<const EvalBinding> bindings, std::uint64_t sheet, std::uint32_t row,
                     std::uint32_t col, Evaluate&& evaluate) {
    random_state = kEvalOnlyRandomState;
    Value result = value_or_out_of_memory([&] {
        // As a fresh context would be; a call cut short by running out of
        // memory may have left anything behind.
        ctx.sheet = sheet;
        ctx.row = row;
        ctx.col = col;
        ctx.depth = 0;
        ctx.lambda_depth = 0;
        ctx.stack_origin = 0;
        ctx.array_text_bytes = 0;
        ctx.lambda_budget = budget;
        ctx.scopes.resize(bindings.size());
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            Binding& scope = ctx.scopes[i];
            if (scope.name != bindings[i].name) scope.name = bindings[i].name;
            scope.value = Operand(bindings[i].value);
            scope.omitted = false;
        }
        Value value = evaluate(ctx);
        budget = ctx.lambda_budget;
        return value;
    });
    // The bound values are not held past the call.
    for (Binding& scope : ctx.scopes) scope.value = Operand();
    return result;
}

// The value of `node`, except that a reference to one rectangle of several
// cells within the cell limit is left unread, its clipped extent put in
// `area`, as materialise_area would read it: one cell is read as a value,
// and past the cell limit the clipped extent is #NUM!; whatever else it
// reads becomes an array, even a single cell left by clipping.
Value value_or_area(EvalState& ctx, formula::Node node, std::optional<SheetArea>& area) {
    Operand operand = eval_expr(ctx, node);
    if (operand.is_ref() && operand.areas().size() == 1 && !operand.areas().front().is_cell()) {
        const Area extent = read_extent(ctx, operand.areas().front());
        if (extent.cells() <= kMaxRangeCells) {
            area = SheetArea{extent.sheet, extent.range()};
            return Value();
        }
    }
    return Operand::to_value(ctx, std::move(operand));
}

}  // namespace

Value EvalOnlySession::eval(const formula::Expr& tree, std::span<const EvalBinding> bindings,
                            std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    if (tree.empty()) return Value::error(ErrorKind::Name);
    return eval_node(tree.root(), bindings, sheet, row, col);
}

Value EvalOnlySession::eval_node(formula::Node node, std::span<const EvalBinding> bindings,
                                 std::uint64_t sheet, std::uint32_t row, std::uint32_t col) {
    return run_on_session(state_->ctx, state_->budget, state_->random_state, bindings, sheet, row,
                          col, [&](EvalState& ctx) { return eval_value(ctx, node); });
}

std::variant<Value, SheetArea> EvalOnlySession::eval_or_area(const formula::Expr& tree,
                                                             std::span<const EvalBinding> bindings,
                                                             std::uint64_t sheet, std::uint32_t row,
                                                             std::uint32_t col) {
    if (tree.empty()) return Value::error(ErrorKind::Name);
    std::optional<SheetArea> read;
    Value value =
        run_on_session(state_->ctx, state_->budget, state_->random_state, bindings, sheet, row, col,
                       [&](EvalState& ctx) { return value_or_area(ctx, tree.root(), read); });
    if (read) return *read;
    return value;
}

Value EvalOnlySession::combine(formula::BinaryOp op, Value left, Value right) {
    const bool date1904 = model::is_1904(state_->host.workbook().date_system);
    return value_or_out_of_memory(
        [&] { return broadcast_binary(op, std::move(left), std::move(right), date1904); });
}

Value eval_formula_on_budget(const model::Workbook& workbook, std::uint64_t sheet,
                             std::uint32_t row, std::uint32_t col, const formula::Expr& tree,
                             std::uint64_t& budget, std::span<const EvalBinding> bindings,
                             const Clock& clock) {
    EvalOnlySession session(workbook, budget, clock);
    Value result = session.eval(tree, bindings, sheet, row, col);
    budget = session.budget();
    return result;
}

Value eval_formula_text(const model::Workbook& workbook, std::uint64_t sheet, std::uint32_t row,
                        std::uint32_t col, std::string_view text, const Clock& clock) {
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    calvix::Expected<formula::Expr, formula::ParseError> tree = formula::parse_formula(text);
    if (!tree) return Value::error(ErrorKind::Name);
    return eval_formula(workbook, sheet, row, col, *tree, clock);
}

}  // namespace calvix::calc
