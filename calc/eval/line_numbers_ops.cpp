// calc/eval/line_numbers_ops.cpp — value operators beside ROW or COLUMN of a
// whole line (calc/eval/line_numbers_ops.h).
#include "calc/eval/line_numbers_ops.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "calc/eval/evaluator.h"
#include "calc/eval/operators.h"
#include "calc/eval/reference_info.h"
#include "functions/catalogue.h"

namespace calvix::calc {

namespace {

// Whether `x` lies within one (and the comparison's tolerance of its
// magnitude) of the whole numbers from `low` to `high`: a number no
// comparison can tell from every one of them.
bool near_run(double x, std::int64_t low, std::int64_t high) noexcept {
    const double margin = 1.0 + std::fabs(x) * 1e-12;
    return x > double(low) - margin && x < double(high) + margin;
}

// How many of the numbers the operator needs stored beside `other`: the
// rows (columns) `other` stores when it stands for a line as long whose rest
// gives one result with every number of the run past them, else all.
std::size_t numbers_needed(const LineNumbers& line, formula::BinaryOp op, const Value& other,
                           bool numbers_left, bool date1904) {
    if (!other.is_array()) return line.count;
    const Array& a = other.as_array();
    const std::size_t length = line.down ? a.full_rows() : a.full_cols();
    const std::size_t stored = line.down ? a.rows : a.cols;
    const std::size_t across = line.down ? a.more_cols : a.more_rows;
    if (length != line.count || across != 0 || stored == 0 || stored >= line.count ||
        !a.uniform_rest())
        return line.count;
    // The operators are monotone in positive numbers only: a run through 0
    // (ROW(A:A)-5) holds a 0 whose quotient or power differs from both ends'.
    if (line.first + std::int64_t(stored) < 1) return line.count;
    // A negative base to the power of successive numbers changes sign.
    if (op == formula::BinaryOp::Pow && !numbers_left && !a.rest().is_error()) return line.count;
    // `=` and `<>` are no monotone rules: one number inside the run may
    // equal a number rest (within the comparison's tolerance) where both
    // ends do not. Any other rest equals no number (a blank reads as 0,
    // below the run).
    if ((op == formula::BinaryOp::Eq || op == formula::BinaryOp::Ne) && a.rest().is_number() &&
        near_run(a.rest().as_number(), line.first + std::int64_t(stored),
                 line.first + std::int64_t(line.count) - 1))
        return line.count;
    const auto result_at = [&](std::size_t i) {
        const Value n = Value::number(double(line.first + std::int64_t(i)));
        return numbers_left ? binary_op(op, n, a.rest(), date1904)
                            : binary_op(op, a.rest(), n, date1904);
    };
    return same_bits(result_at(stored), result_at(line.count - 1)) ? stored : line.count;
}

// The largest first number of a shifted sequence: its numbers (a million
// at most past it) stay below 2^53, where every whole number is a double
// and each sum exact.
constexpr double kMaxExactShift = 4'503'599'627'370'496.0;  // 2^52

// `k` as a shift of line numbers: a whole number no larger than
// kMaxExactShift; none for a fraction, which lands between the numbers.
std::optional<std::int64_t> exact_shift(double k) {
    if (!(std::fabs(k) <= kMaxExactShift) || k != std::trunc(k)) return std::nullopt;
    return static_cast<std::int64_t>(k);
}

// The numbers plus `k`, when that is the same count of numbers from another
// first one: `k` an exact_shift and the sequence from a first no larger
// than kMaxExactShift, so that every sum is the exact whole number the
// shifted sequence holds (+0 where it is zero, as the sum of opposite
// numbers is).
std::optional<LineNumbers> shifted_by(const LineNumbers& line, double k) {
    const std::optional<std::int64_t> shift = exact_shift(k);
    if (!shift) return std::nullopt;
    const std::int64_t first = line.first + *shift;
    if (!(std::fabs(double(first)) <= kMaxExactShift)) return std::nullopt;
    return LineNumbers{first, line.count, line.down};
}

// The numbers plus or minus `other` (the numbers on the left when
// `numbers_left`) as shifted_by gives them; none for a number minus the
// numbers, which falls.
std::optional<LineNumbers> shifted_numbers(const LineNumbers& line, formula::BinaryOp op,
                                           const Value& other, bool numbers_left) {
    if (!other.is_number()) return std::nullopt;
    if (op == formula::BinaryOp::Add) return shifted_by(line, other.as_number());
    if (op == formula::BinaryOp::Sub && numbers_left) return shifted_by(line, -other.as_number());
    return std::nullopt;
}

// `node` without the parentheses written round it.
formula::Node unwrapped(formula::Node node) {
    while (node.is(formula::ExprKind::Paren)) node = node.inner();
    return node;
}

// The rows (columns) an array IF's test stores when it stands for a line as
// long whose rest never picks the numbers' branch (picked where the test is
// `picked_when`); else all the numbers.
std::size_t numbers_picked(const LineNumbers& line, const Value& test, bool picked_when) {
    if (!test.is_array()) return line.count;
    const Array& a = test.as_array();
    const std::size_t length = line.down ? a.full_rows() : a.full_cols();
    const std::size_t stored = line.down ? a.rows : a.cols;
    if (length != line.count || stored == 0 || stored >= line.count || !a.uniform_rest())
        return line.count;
    const calvix::Expected<bool, ErrorKind> truth = a.rest().to_bool();
    return truth && *truth == picked_when ? line.count : stored;
}

}  // namespace

Value line_numbers_branch(EvalState& ctx, formula::Node branch, bool rows, const Value& test,
                          bool picked_when) {
    std::variant<LineNumbers, Operand> numbers = line_numbers_of(ctx, branch, rows);
    if (Operand* plain = std::get_if<Operand>(&numbers))
        return Operand::to_value(ctx, std::move(*plain));
    const LineNumbers& line = std::get<LineNumbers>(numbers);
    return line_numbers_made(ctx, line, numbers_picked(line, test, picked_when));
}

std::optional<bool> line_numbers_name(std::string_view name) {
    const functions::FunctionEntry* fn = functions::function_catalogue_init().find(name);
    if (fn == nullptr) return std::nullopt;
    if (fn->lazy_form == functions::LazyForm::Row) return true;
    if (fn->lazy_form == functions::LazyForm::Column) return false;
    return std::nullopt;
}

std::optional<LineNumbersOperand> detail::line_numbers_operand_of(formula::Node node) {
    node = unwrapped(node);
    if (const std::optional<bool> rows = line_numbers_call(node))
        return LineNumbersOperand{node, *rows, std::nullopt};
    if (!node.is(formula::ExprKind::Binary)) return std::nullopt;
    const formula::BinaryOp op = node.binary_op();
    if (op != formula::BinaryOp::Add && op != formula::BinaryOp::Sub) return std::nullopt;
    // The call and the number written beside it; a number minus the call
    // falls.
    formula::Node call = node.left();
    formula::Node number = node.right();
    if (op == formula::BinaryOp::Add && !line_numbers_call(call)) std::swap(call, number);
    const std::optional<bool> rows = line_numbers_call(call);
    if (!rows || !number.is(formula::ExprKind::Number)) return std::nullopt;
    const std::optional<std::int64_t> shift =
        exact_shift(op == formula::BinaryOp::Add ? number.number() : -number.number());
    if (!shift) return std::nullopt;
    return LineNumbersOperand{call, *rows, shift};
}

Value line_numbers_operator(EvalState& ctx, formula::BinaryOp op, const LineNumbersOperand& operand,
                            Value other, bool numbers_left, bool date1904) {
    std::variant<LineNumbers, Operand> numbers = line_numbers_of(ctx, operand.call, operand.rows);
    if (LineNumbers* line = std::get_if<LineNumbers>(&numbers); line && operand.shift) {
        if (const std::optional<LineNumbers> shifted = shifted_by(*line, double(*operand.shift)))
            *line = *shifted;
        else
            numbers = Operand(line_numbers_value(*line, line->count));
    }
    Value mine;
    if (Operand* plain = std::get_if<Operand>(&numbers)) {
        mine = Operand::to_value(ctx, std::move(*plain));
        // The shift written beside the call, over what the call gives.
        if (operand.shift)
            mine = broadcast_binary(formula::BinaryOp::Add, std::move(mine),
                                    Value::number(double(*operand.shift)), date1904);
    } else {
        const LineNumbers& line = std::get<LineNumbers>(numbers);
        if (const std::optional<LineNumbers> shifted =
                shifted_numbers(line, op, other, numbers_left))
            return line_numbers_made(ctx, *shifted, shifted->count);
        mine =
            line_numbers_made(ctx, line, numbers_needed(line, op, other, numbers_left, date1904));
    }
    return numbers_left ? broadcast_binary(op, std::move(mine), std::move(other), date1904)
                        : broadcast_binary(op, std::move(other), std::move(mine), date1904);
}

}  // namespace calvix::calc
