// calc/eval/line_numbers_ops.cpp — value operators beside ROW or COLUMN of a
// whole line (calc/eval/line_numbers_ops.h).
#include "calc/eval/line_numbers_ops.h"

#include <cstddef>
#include <utility>
#include <variant>

#include "calc/eval/evaluator.h"
#include "calc/eval/operators.h"
#include "calc/eval/reference_info.h"
#include "functions/catalogue.h"

namespace calvix::calc {

namespace {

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
    // A negative base to the power of successive numbers changes sign.
    if (op == formula::BinaryOp::Pow && !numbers_left && !a.rest().is_error()) return line.count;
    const auto result_at = [&](std::size_t i) {
        const Value n = Value::number(double(line.first + i));
        return numbers_left ? binary_op(op, n, a.rest(), date1904)
                            : binary_op(op, a.rest(), n, date1904);
    };
    return same_bits(result_at(stored), result_at(line.count - 1)) ? stored : line.count;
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

std::optional<bool> line_numbers_call(formula::Node node) {
    if (!node.is(formula::ExprKind::Func) || node.arg_count() != 1) return std::nullopt;
    // Only ROW and COLUMN run these forms: other names skip the look-up.
    if (node.name().size() != 3 && node.name().size() != 6) return std::nullopt;
    const functions::FunctionEntry* fn = functions::function_catalogue_init().find(node.name());
    if (fn == nullptr) return std::nullopt;
    if (fn->lazy_form == functions::LazyForm::Row) return true;
    if (fn->lazy_form == functions::LazyForm::Column) return false;
    return std::nullopt;
}

Value line_numbers_operator(EvalState& ctx, formula::BinaryOp op, formula::Node call, bool rows,
                            Value other, bool numbers_left, bool date1904) {
    std::variant<LineNumbers, Operand> numbers = line_numbers_of(ctx, call, rows);
    Value mine;
    if (Operand* plain = std::get_if<Operand>(&numbers)) {
        mine = Operand::to_value(ctx, std::move(*plain));
    } else {
        const LineNumbers& line = std::get<LineNumbers>(numbers);
        mine =
            line_numbers_made(ctx, line, numbers_needed(line, op, other, numbers_left, date1904));
    }
    return numbers_left ? broadcast_binary(op, std::move(mine), std::move(other), date1904)
                        : broadcast_binary(op, std::move(other), std::move(mine), date1904);
}

}  // namespace calvix::calc
