// calc/pass/eval_arithmetic.cpp — compiling a formula of value operators
// over literals and names into steps, and working the steps out.
#include "calc/pass/eval_arithmetic.h"

#include <algorithm>
#include <array>
#include <utility>

#include "calc/base/out_of_memory.h"
#include "calc/base/value_operators.h"
#include "calc/eval/operators.h"
#include "core/name_compare.h"

namespace calvix::calc {

namespace {

// Longer formulas gain little and the steps' stack stays small and fixed.
constexpr std::size_t kMaxSteps = 64;
// Size of the fixed operand arrays in numbers and eval. Neither checks its index against it,
// because compile refuses a formula that would go deeper. A chain such as 1+2+3+4 never holds more
// than two operands, while nesting on the right adds one each time: 1+(2+(3+4)) holds four.
constexpr std::size_t kMaxStackDepth = 16;

// The unary step on a number, as the operator rules reach it for a number.
UnaryStep unary_number_step(formula::UnaryOp op) noexcept {
    // Whatever is neither Neg nor Plus is taken for percent, so compile asks is_value_unary before
    // it gets here.
    return op == formula::UnaryOp::Neg    ? op_neg
           : op == formula::UnaryOp::Plus ? op_plus
                                          : op_percent;
}

}  // namespace

// Gives nullopt for the whole formula as soon as one node has no step. With `a` among the names,
// (a+1)*2 becomes a, 1, +, 2, * and needs a stack of two.
std::optional<ArithmeticFormula> ArithmeticFormula::compile(const formula::Expr& tree,
                                                            std::span<const std::string> names) {
    if (tree.empty()) return std::nullopt;
    ArithmeticFormula out;
    std::size_t depth = 0, deepest = 0;
    // For operands only, since they alone make the stack grow; operators are appended directly and
    // adjust `depth` themselves.
    const auto push = [&](Step step) {
        out.steps_.push_back(std::move(step));
        deepest = std::max(deepest, ++depth);
    };
    // Postfix order: the operands, left before right, then the operator;
    // the operands are evaluated in that order by the walk as well.
    const auto emit = [&](const auto& self, formula::Node n) -> bool {
        // Stops a long formula early, but an operator is appended after its operands without
        // passing this test again, so the size is checked once more after the walk.
        if (out.steps_.size() >= kMaxSteps) return false;
        switch (n.kind()) {
            case formula::ExprKind::Number:
                push(Step{StepKind::Number, 0, 0, number_literal(n.number())});
                return true;
            case formula::ExprKind::Name: {
                // Bindings are looked up innermost, that is last, first.
                for (std::size_t k = names.size(); k-- > 0;)
                    if (eq_ignore_case(names[k], n.name())) {
                        // The step keeps the position in `names`, not the text: the values given
                        // to eval must stand in the same order.
                        push(Step{StepKind::Name, 0, static_cast<std::uint32_t>(k), {}});
                        return true;
                    }
                return false;
            }
            case formula::ExprKind::Paren:
                // The order of the steps already carries the grouping, so parentheses add none.
                return self(self, n.inner());
            case formula::ExprKind::Unary:
                if (!is_value_unary(n.unary_op()) || !self(self, n.operand())) return false;
                // The result takes the place of the operand, hence `depth` stays as it is.
                out.steps_.push_back(Step{StepKind::Unary,
                                          static_cast<std::uint8_t>(n.unary_op()),
                                          0,
                                          {},
                                          unary_number_step(n.unary_op()),
                                          nullptr});
                return true;
            case formula::ExprKind::Binary:
                if (!is_value_binary(n.binary_op()) || !self(self, n.left()) ||
                    !self(self, n.right()))
                    return false;
                out.steps_.push_back(Step{StepKind::Binary,
                                          static_cast<std::uint8_t>(n.binary_op()),
                                          0,
                                          {},
                                          nullptr,
                                          arithmetic_step(n.binary_op())});
                // Two operands give way to one result.
                --depth;
                return true;
            default:
                return false;
        }
    };
    if (!emit(emit, tree.root()) || out.steps_.size() > kMaxSteps || deepest > kMaxStackDepth)
        return std::nullopt;
    // Decides whether eval may try numbers at all. A binary operator for which arithmetic_step
    // gave null rules it out, as numbers calls that pointer unchecked.
    out.numeric_ = std::ranges::all_of(out.steps_, [](const Step& step) {
        switch (step.kind) {
            case StepKind::Number:
                return step.literal.is_number();
            case StepKind::Name:
            case StepKind::Unary:
                return true;
            case StepKind::Binary:
                return step.binary_number != nullptr;
        }
        return false;
    });
    return out;
}

namespace {

Value unary_step(formula::UnaryOp op, const Value& operand, bool date1904) {
    return apply_unary(operand, unary_number_step(op), op == formula::UnaryOp::Plus, date1904);
}

}  // namespace

// Requires `numeric_`. Gives nullopt as soon as a name's value or an intermediate result is no
// number, and eval then starts over from the first step.
std::optional<double> ArithmeticFormula::numbers(std::span<const Value> values) const {
    std::array<double, kMaxStackDepth> stack;
    std::size_t top = 0;
    for (const Step& step : steps_) {
        switch (step.kind) {
            case StepKind::Number:
                stack[top++] = step.literal.as_number();
                break;
            case StepKind::Name:
                if (step.index >= values.size() || !values[step.index].is_number())
                    return std::nullopt;
                stack[top++] = values[step.index].as_number();
                break;
            case StepKind::Unary: {
                const Value result = step.unary_number(stack[top - 1]);
                if (!result.is_number()) return std::nullopt;
                stack[top - 1] = result.as_number();
                break;
            }
            case StepKind::Binary: {
                // After the decrement `top` is the right operand and `top - 1` the left. For 7-2
                // the stack is 7, 2 and `top` drops from 2 to 1, so 5 lands in slot 0.
                --top;
                const Value result = step.binary_number(stack[top - 1], stack[top]);
                if (!result.is_number()) return std::nullopt;
                stack[top - 1] = result.as_number();
                break;
            }
        }
    }
    return stack[0];
}

Value ArithmeticFormula::eval(std::span<const Value> values, bool date1904) const {
    if (numeric_)
        if (const std::optional<double> x = numbers(values)) return Value::number(*x);
    // Operands may be arrays here, and broadcasting them can allocate, which the walk over plain
    // doubles does not.
    return value_or_out_of_memory([&] {
        std::array<Value, kMaxStackDepth> stack;
        std::size_t top = 0;
        for (const Step& step : steps_) {
            switch (step.kind) {
                case StepKind::Number:
                    stack[top++] = step.literal;
                    break;
                case StepKind::Name:
                    // Copied, as the caller's values must survive the moves below. A position past
                    // the end reads as a default Value, where numbers gives up.
                    stack[top++] = step.index < values.size() ? values[step.index] : Value();
                    break;
                case StepKind::Unary:
                    stack[top - 1] = unary_step(static_cast<formula::UnaryOp>(step.op),
                                                stack[top - 1], date1904);
                    break;
                case StepKind::Binary:
                    --top;
                    // Both slots are moved from: the result refills the left one, and the next
                    // push assigns over the right one before it is read again.
                    stack[top - 1] = broadcast_binary(static_cast<formula::BinaryOp>(step.op),
                                                      std::move(stack[top - 1]),
                                                      std::move(stack[top]), date1904);
                    break;
            }
        }
        return std::move(stack[0]);
    });
}

}  // namespace calvix::calc
