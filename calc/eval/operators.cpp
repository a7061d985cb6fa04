// calc/eval/operators.cpp — operator semantics on values and their broadcasting.
//
// The arithmetic steps are plain functions; numeric coercion is written once
// (numeric_operands) and every arithmetic operator hands its step to it. The
// broadcasting loops take the step as a template argument, so that the common
// case, two numbers meeting, runs the step inline without any call, branch on
// the operator or allocation per element; everything else falls back to the
// scalar rules of binary_op.
#include "calc/eval/operators.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"
#include "calc/eval/stepped_rest.h"
#include "core/compare_values.h"
#include "core/expected.h"
#include "core/plain_evaluation.h"
#include "functions/eval_context.h"
#include "functions/limits.h"
#include "functions/text/text_format.h"

namespace calvix::calc {

namespace {

Value error_value(ErrorKind kind) noexcept {
    return Value::error(kind);
}

// A finished arithmetic result: not finite gives #NUM!; adding +0 turns a
// negative zero into zero and leaves every other number as it is.
inline Value finite_result(double x) noexcept {
    if (!std::isfinite(x)) return error_value(ErrorKind::Num);
    return Value::number(x + 0.0);
}

inline Value add_step(double x, double y) noexcept {
    return finite_result(x + y);
}
inline Value sub_step(double x, double y) noexcept {
    return finite_result(x - y);
}
inline Value mul_step(double x, double y) noexcept {
    return finite_result(x * y);
}
inline Value div_step(double x, double y) noexcept {
    if (y == 0) return error_value(ErrorKind::Div0);
    return finite_result(x / y);
}
inline Value pow_step(double x, double y) noexcept {
    if (x == 0) {
        if (y == 0) return error_value(ErrorKind::Num);
        if (y < 0) return error_value(ErrorKind::Div0);
        if (y > 0) return Value::number(0);
        return error_value(ErrorKind::Num);  // a NaN exponent
    }
    return finite_result(std::pow(x, y));
}

// Comparison outcomes that give TRUE, per comparison operator.
constexpr bool comparison_holds(BinaryOp op, Ordering order) noexcept {
    switch (op) {
        case BinaryOp::Eq:
            return order == Ordering::Equal;
        case BinaryOp::Ne:
            return order != Ordering::Equal;
        case BinaryOp::Lt:
            return order == Ordering::Less;
        case BinaryOp::Gt:
            return order == Ordering::Greater;
        case BinaryOp::Le:
            return order != Ordering::Greater;
        case BinaryOp::Ge:
            return order != Ordering::Less;
        default:
            return false;
    }
}

// The text of one side of a concatenation: an array by its first element
// (looked into again while that is an array), held in `scalar`. Text is
// viewed in place; other values are written into `scratch`.
[[nodiscard]] calvix::Expected<std::string_view, ErrorKind> concat_piece(const Value& v,
                                                                         Value& scalar,
                                                                         std::string& scratch) {
    scalar = v;
    while (scalar.is_array()) scalar = scalar.to_scalar();
    if (scalar.is_text()) return scalar.as_text();
    auto text = scalar.to_text();
    if (!text) return std::unexpected(text.error());
    scratch = std::move(*text);
    return std::string_view(scratch);
}

Value concatenate(const Value& left, const Value& right) {
    Value left_scalar;
    Value right_scalar;
    std::string left_scratch;
    std::string right_scratch;
    const auto l = concat_piece(left, left_scalar, left_scratch);
    if (!l) return error_value(l.error());
    const auto r = concat_piece(right, right_scalar, right_scratch);
    if (!r) return error_value(r.error());
    if (l->size() + r->size() > kMaxJoinBytes) return error_value(ErrorKind::Value);
    std::string joined;
    joined.reserve(l->size() + r->size());
    joined.append(*l);
    joined.append(*r);
    return Value::text_from_string(std::move(joined));
}

// The number a number, a logical or an empty value stands for in
// arithmetic (what to_number gives them), read in place; false for the
// kinds that need the full conversion.
[[gnu::always_inline]] inline bool plain_number(const Value& v, double& x) noexcept {
    switch (v.kind()) {
        case ValueKind::Number:
            x = v.as_number();
            return true;
        case ValueKind::Bool:
            x = v.as_bool() ? 1.0 : 0.0;
            return true;
        case ValueKind::Empty:
            x = 0.0;
            return true;
        default:
            return false;
    }
}

// One broadcast element of an arithmetic operator: two numbers go straight
// to the step, and so do logicals and empty values (a comparison's result
// times a column of numbers); anything else through the full scalar rules.
template <ArithmeticStep Step>
struct ArithmeticElement {
    bool date1904;
    [[gnu::always_inline]] Value operator()(const Value& l, const Value& r) const {
        if (l.is_number() && r.is_number()) [[likely]]
            return Step(l.as_number(), r.as_number());
        double x;
        double y;
        if (plain_number(l, x) && plain_number(r, y)) return Step(x, y);
        if (l.is_error()) return l;
        if (r.is_error()) return r;
        return numeric_operands(l, r, date1904, Step);
    }
};

// The order of two numbers, as compare_values gives it: equal, or apart by
// more than the tolerance, is settled here; numbers within the tolerance of
// each other (and NaN) go through the full rule with its 15-digit rounding.
// The larger magnitude is picked by a plain comparison rather than fmax (a
// library call): the two differ only when one side is NaN, and then x - y is
// NaN too, so the full rule decides either way.
inline Ordering number_order(double x, double y) noexcept {
    if (x == y) return Ordering::Equal;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double tolerance = (ax > ay ? ax : ay) * 1e-13;
    if (std::fabs(x - y) > tolerance) return x < y ? Ordering::Less : Ordering::Greater;
    return compare_values(Value::number(x), Value::number(y));
}

// One broadcast element of a comparison operator: two numbers ordered
// inline, anything else through the full scalar rules.
template <BinaryOp Op>
struct ComparisonElement {
    bool date1904;
    [[gnu::always_inline]] Value operator()(const Value& l, const Value& r) const {
        if (l.is_number() && r.is_number()) [[likely]]
            return Value::boolean(comparison_holds(Op, number_order(l.as_number(), r.as_number())));
        if (!l.is_error() && !r.is_error())
            return Value::boolean(comparison_holds(Op, compare_values(l, r)));
        return binary_op(Op, l, r, date1904);
    }
};

struct ScalarElement {
    BinaryOp op;
    bool date1904;
    [[gnu::always_inline]] Value operator()(const Value& l, const Value& r) const {
        return binary_op(op, l, r, date1904);
    }
};

// Concatenation over arrays: the texts it makes count against the budget of
// array texts (functions/limits.h); once it is spent no further text is
// built, and the whole array is then #NUM!.
struct ConcatElement {
    std::uint64_t* bytes;
    [[gnu::always_inline]] Value operator()(const Value& l, const Value& r) const {
        if (*bytes > functions::kMaxArrayTextBytes) return Value();
        Value v = binary_op(BinaryOp::Concat, l, r, false);
        *bytes += functions::array_text_bytes(v);
        return v;
    }
    // The same joins, counted nowhere: the copies of a rest stepped once
    // each, which the rest's own join has counted for.
    auto uncounted() const noexcept {
        return
            [](const Value& l, const Value& r) { return binary_op(BinaryOp::Concat, l, r, false); };
    }
};

// The scalar step of a unary operator on a non-array value.
Value unary_scalar(const Value& v, UnaryStep step, bool keep_text, bool date1904) {
    switch (v.kind()) {
        case ValueKind::Number:
            return step(v.as_number());
        case ValueKind::Error:
            return v;
        case ValueKind::Empty:
            return step(0);
        case ValueKind::Bool:
            return step(v.as_bool() ? 1 : 0);
        case ValueKind::Text: {
            if (keep_text) return v;
            auto number = v.to_number(date1904);
            if (!number) return error_value(number.error());
            return step(*number);
        }
        case ValueKind::Array:
            break;
    }
    return error_value(ErrorKind::Value);
}

}  // namespace

Value op_add(double x, double y) noexcept {
    return add_step(x, y);
}
Value op_sub(double x, double y) noexcept {
    return sub_step(x, y);
}
Value op_mul(double x, double y) noexcept {
    return mul_step(x, y);
}
Value op_div(double x, double y) noexcept {
    return div_step(x, y);
}
Value op_pow(double x, double y) noexcept {
    return pow_step(x, y);
}

Value op_neg(double x) noexcept {
    return finite_result(-x);
}
Value op_plus(double x) noexcept {
    return finite_result(x);
}
Value op_percent(double x) noexcept {
    return finite_result(x / 100);
}

ArithmeticStep arithmetic_step(BinaryOp op) noexcept {
    switch (op) {
        case BinaryOp::Add:
            return op_add;
        case BinaryOp::Sub:
            return op_sub;
        case BinaryOp::Mul:
            return op_mul;
        case BinaryOp::Div:
            return op_div;
        case BinaryOp::Pow:
            return op_pow;
        default:
            return nullptr;
    }
}

Value numeric_operands(const Value& left, const Value& right, bool date1904, ArithmeticStep step) {
    // Both sides are always read, and the left failure wins.
    const auto l = left.to_number(date1904);
    const auto r = right.to_number(date1904);
    if (!l) return error_value(l.error());
    if (!r) return error_value(r.error());
    return step(*l, *r);
}

Value binary_op(BinaryOp op, const Value& left, const Value& right, bool date1904) {
    if (left.is_error()) return left;
    if (right.is_error()) return right;
    switch (op) {
        case BinaryOp::Add:
            return numeric_operands(left, right, date1904, op_add);
        case BinaryOp::Sub:
            return numeric_operands(left, right, date1904, op_sub);
        case BinaryOp::Mul:
            return numeric_operands(left, right, date1904, op_mul);
        case BinaryOp::Div:
            return numeric_operands(left, right, date1904, op_div);
        case BinaryOp::Pow:
            return numeric_operands(left, right, date1904, op_pow);
        case BinaryOp::Concat:
            return concatenate(left, right);
        case BinaryOp::Eq:
        case BinaryOp::Ne:
        case BinaryOp::Lt:
        case BinaryOp::Gt:
        case BinaryOp::Le:
        case BinaryOp::Ge:
            return Value::boolean(comparison_holds(op, compare_values(left, right)));
        case BinaryOp::Range:
        case BinaryOp::Union:
        case BinaryOp::Intersect:
            break;
    }
    return error_value(ErrorKind::Value);
}

Value broadcast_binary(BinaryOp op, Value left, Value right, bool date1904) {
    if (!left.is_array() && !right.is_array()) return binary_op(op, left, right, date1904);
    switch (op) {
        case BinaryOp::Add:
            return broadcast_pair(std::move(left), std::move(right),
                                  ArithmeticElement<add_step>{date1904});
        case BinaryOp::Sub:
            return broadcast_pair(std::move(left), std::move(right),
                                  ArithmeticElement<sub_step>{date1904});
        case BinaryOp::Mul:
            return broadcast_pair(std::move(left), std::move(right),
                                  ArithmeticElement<mul_step>{date1904});
        case BinaryOp::Div:
            return broadcast_pair(std::move(left), std::move(right),
                                  ArithmeticElement<div_step>{date1904});
        case BinaryOp::Pow:
            return broadcast_pair(std::move(left), std::move(right),
                                  ArithmeticElement<pow_step>{date1904});
        case BinaryOp::Eq:
            return broadcast_pair(std::move(left), std::move(right),
                                  ComparisonElement<BinaryOp::Eq>{date1904});
        case BinaryOp::Ne:
            return broadcast_pair(std::move(left), std::move(right),
                                  ComparisonElement<BinaryOp::Ne>{date1904});
        case BinaryOp::Lt:
            return broadcast_pair(std::move(left), std::move(right),
                                  ComparisonElement<BinaryOp::Lt>{date1904});
        case BinaryOp::Gt:
            return broadcast_pair(std::move(left), std::move(right),
                                  ComparisonElement<BinaryOp::Gt>{date1904});
        case BinaryOp::Le:
            return broadcast_pair(std::move(left), std::move(right),
                                  ComparisonElement<BinaryOp::Le>{date1904});
        case BinaryOp::Ge:
            return broadcast_pair(std::move(left), std::move(right),
                                  ComparisonElement<BinaryOp::Ge>{date1904});
        case BinaryOp::Concat: {
            std::uint64_t bytes = 0;
            Value joined = broadcast_pair(std::move(left), std::move(right), ConcatElement{&bytes});
            if (bytes > functions::kMaxArrayTextBytes) return error_value(ErrorKind::Num);
            return joined;
        }
        default:
            return broadcast_pair(std::move(left), std::move(right), ScalarElement{op, date1904});
    }
}

namespace {

// The plain evaluation's unary result over a whole that would not be stored:
// `block` (the stored block mapped) with every element past it stepped, kept
// with its rests where those come out alike as the operand's are, else
// #NUM! as for the whole stored.
[[gnu::cold, gnu::noinline]] Value unary_each_with_rest(Value block, const Array& whole,
                                                        UnaryStep step, bool keep_text,
                                                        bool date1904) {
    const WholeShape shape{whole.full_rows(), whole.full_cols(), whole.rows, whole.cols};
    const auto at = [&](std::size_t r, std::size_t c) {
        return unary_scalar(whole.element(r, c), step, keep_text, date1904);
    };
    const RestForm form = whole.uniform_rest() ? RestForm::Uniform : RestForm::ByColumn;
    Value each = with_stepped_rest(std::move(block), shape, form, at, at);
    return each.is_array() ? each : error_value(ErrorKind::Num);
}

}  // namespace

Value apply_unary(const Value& operand, UnaryStep step, bool keep_text, bool date1904) {
    if (!operand.is_array()) return unary_scalar(operand, step, keep_text, date1904);
    if (const Array& whole = operand.as_array(); whole.has_rest()) {
        // The stored block is mapped and the rest stepped once.
        const bool plain = plain_evaluation(SpeedDevice::UnaryRest);
        if (plain && broadcast_cells(whole.full_rows(), whole.full_cols()))
            return apply_unary(stored_whole(operand), step, keep_text, date1904);
        if (!whole_cells_fit(whole.full_rows(), whole.full_cols()) ||
            !broadcast_cells(whole.rows, whole.cols))
            return error_value(ErrorKind::Num);
        Array stored{whole.rows, whole.cols, whole.data};
        Value block = apply_unary(Value::from_array(std::move(stored)), step, keep_text, date1904);
        if (plain) [[unlikely]]
            return unary_each_with_rest(std::move(block), whole, step, keep_text, date1904);
        if (!whole.uniform_rest()) {
            std::vector<Value> rests;
            rests.reserve(whole.column_rests().size());
            for (const Value& rest : whole.column_rests())
                rests.push_back(unary_scalar(rest, step, keep_text, date1904));
            return with_column_rests(std::move(block), whole.more_rows, std::move(rests));
        }
        return with_rest(std::move(block), whole.more_rows, whole.more_cols,
                         unary_scalar(whole.rest(), step, keep_text, date1904));
    }

    // Nested arrays are mapped with an explicit stack of the arrays being
    // built, so that no nesting depth can exhaust the call stack.
    struct Frame {
        const Array* source;
        std::size_t next;
        std::vector<Value> out;
    };
    std::vector<Frame> stack;
    const auto open = [&stack](const Array& a) {
        Frame f{&a, 0, {}};
        f.out.reserve(a.data.size());
        stack.push_back(std::move(f));
    };
    open(operand.as_array());
    for (;;) {
        Frame& top = stack.back();
        const std::vector<Value>& src = top.source->data;
        while (top.next < src.size() && !src[top.next].is_array()) {
            top.out.push_back(unary_scalar(src[top.next], step, keep_text, date1904));
            ++top.next;
        }
        if (top.next < src.size()) {
            open(src[top.next].as_array());  // may move `top`; not used again
            continue;
        }
        Value done =
            Value::from_array(Array{top.source->rows, top.source->cols, std::move(top.out)});
        stack.pop_back();
        if (stack.empty()) return done;
        stack.back().out.push_back(std::move(done));
        ++stack.back().next;
    }
}

Value broadcast_text_format(const Value& value, const Value& format_text, bool date1904) {
    const auto step = [date1904](const Value& v, const Value& f) {
        return format_text_value(v, f, date1904);
    };
    if (!value.is_array() && !format_text.is_array()) return step(value, format_text);
    return broadcast_pair(value, format_text, step);
}

namespace {

// The logical a condition element stands for, or the error it is: Bool and
// Number read directly, anything else by the general rule.
[[nodiscard]] inline calvix::Expected<bool, ErrorKind> condition_truth(const Value& v) noexcept {
    if (v.is_bool()) [[likely]]
        return v.as_bool();
    if (v.is_number()) return v.as_number() != 0;  // NaN counts as true, as in to_bool
    return v.to_bool();
}

// The elements of an operand that fills the result's shape, or none for a
// scalar.
inline const Value* elements_of(const Value& v) noexcept {
    return v.is_array() ? v.as_array().data.data() : nullptr;
}

// Lets go of each operand that holds the same array as an earlier one in
// the list, so that the earlier one may own it alone and take the result.
// Element pointers taken before stay valid: the earlier operand keeps the
// storage alive.
void drop_repeated_arrays(std::initializer_list<Value*> operands) noexcept {
    for (auto it = operands.begin(); it != operands.end(); ++it) {
        if (!(*it)->is_array()) continue;
        for (auto before = operands.begin(); before != it; ++before) {
            if ((*it)->same_storage(**before)) {
                **it = Value();
                break;
            }
        }
    }
}

// The one straight pass of an IF over arrays whose operands are all element
// i at position i (or scalars): truth(i) reads the condition at i and the
// pick goes into element i of the result. The result goes over an operand
// array this call owns alone when there is one (`owners`, in order of
// preference), else into a new array; each slot is read before it is
// written. A branch is preferred: where it is chosen its element stays by
// self-assignment, which touches no memory at all.
template <class Truth>
Value select_linear(std::size_t rows, std::size_t cols, std::size_t cells,
                    std::initializer_list<Value*> owners, const Value& if_true,
                    const Value& if_false, Truth truth) {
    const Value* yes = elements_of(if_true);
    const Value* no = elements_of(if_false);
    drop_repeated_arrays(owners);
    Value* owner = nullptr;
    Value* target = nullptr;
    for (Value* candidate : owners) {
        target = unshared_elements(*candidate, rows, cols, cells);
        if (target != nullptr) {
            owner = candidate;
            break;
        }
    }
    std::vector<Value> fresh;
    if (owner == nullptr) {
        fresh.resize(cells);
        target = fresh.data();
    }
    for (std::size_t i = 0; i < cells; ++i) {
        const calvix::Expected<bool, ErrorKind> holds = truth(i);
        if (!holds)
            target[i] = error_value(holds.error());
        else if (*holds)
            target[i] = yes ? yes[i] : if_true;
        else
            target[i] = no ? no[i] : if_false;
    }
    if (owner != nullptr) return std::move(*owner);
    return Value::from_array(Array{rows, cols, std::move(fresh)});
}

// The shape of an IF over arrays: the condition's, stretched by each branch
// that is an array.
std::pair<std::size_t, std::size_t> if_shape(std::size_t rows, std::size_t cols,
                                             const Value& if_true, const Value& if_false) noexcept {
    for (const Value* branch : {&if_true, &if_false}) {
        if (!branch->is_array()) continue;
        rows = broadcast_dim(rows, branch->as_array().rows);
        cols = broadcast_dim(cols, branch->as_array().cols);
    }
    return {rows, cols};
}

// True when the value is a scalar or an array of exactly rows × cols cells.
bool lines_up(const Value& v, std::size_t rows, std::size_t cols, std::size_t cells) noexcept {
    return !v.is_array() || fills_shape(v.as_array(), rows, cols, cells);
}

// A comparison's scalar result (a logical or an error) as a truth.
[[nodiscard]] inline calvix::Expected<bool, ErrorKind> comparison_truth(const Value& c) noexcept {
    if (c.is_error()) return std::unexpected(c.as_error());
    return c.as_bool();
}

// Which orders make a comparison operator TRUE, looked up per element: one
// loop serves every operator.
struct ComparisonOutcomes {
    bool less;
    bool equal;
    bool greater;
    explicit ComparisonOutcomes(BinaryOp op) noexcept
        : less(comparison_holds(op, Ordering::Less)),
          equal(comparison_holds(op, Ordering::Equal)),
          greater(comparison_holds(op, Ordering::Greater)) {}
    bool operator()(Ordering order) const noexcept {
        return order == Ordering::Less ? less : (order == Ordering::Equal ? equal : greater);
    }
};

// The truth of one comparison element: two numbers ordered inline, anything
// else through the scalar rules (which give a logical or an error).
struct ComparisonTruth {
    BinaryOp op;
    ComparisonOutcomes outcomes;
    const Value* left;
    const Value* right;
    const Value& left_scalar;
    const Value& right_scalar;
    bool date1904;
    calvix::Expected<bool, ErrorKind> operator()(std::size_t i) const noexcept {
        const Value& l = left ? left[i] : left_scalar;
        const Value& r = right ? right[i] : right_scalar;
        if (l.is_number() && r.is_number()) [[likely]]
            return outcomes(number_order(l.as_number(), r.as_number()));
        return comparison_truth(binary_op(op, l, r, date1904));
    }
};

// The same with an array on one side and a number on the other, the common
// `range > 0`: the number is read once, each element checked once.
template <bool ArrayOnLeft>
struct AgainstNumberTruth {
    BinaryOp op;
    ComparisonOutcomes outcomes;
    const Value* elements;
    const Value& number;
    bool date1904;
    calvix::Expected<bool, ErrorKind> operator()(std::size_t i) const noexcept {
        const Value& e = elements[i];
        if (e.is_number()) [[likely]] {
            const double x = e.as_number();
            const double y = number.as_number();
            return outcomes(ArrayOnLeft ? number_order(x, y) : number_order(y, x));
        }
        return comparison_truth(ArrayOnLeft ? binary_op(op, e, number, date1904)
                                            : binary_op(op, number, e, date1904));
    }
};

Value broadcast_if_impl(Value condition, Value if_true, Value if_false);

// IF over a test already worked out: an array test element by element; a
// scalar one (only an error when callers keep their promise) its error or
// the branch it picks.
Value if_over_test(Value test, Value if_true, Value if_false) {
    if (test.is_array())
        return broadcast_if_impl(std::move(test), std::move(if_true), std::move(if_false));
    const calvix::Expected<bool, ErrorKind> truth = test.to_bool();
    if (!truth) return error_value(truth.error());
    return *truth ? std::move(if_true) : std::move(if_false);
}

// IF over `left op right`, op a comparison (see broadcast_if_compared).
Value if_compared(BinaryOp op, Value left, Value right, Value if_true, Value if_false,
                  bool date1904) {
    const auto [cond_rows, cond_cols] = combined_shape(left, right);
    const auto [rows, cols] = if_shape(cond_rows, cond_cols, if_true, if_false);
    const std::optional<std::size_t> cells = broadcast_cells(rows, cols);
    if (!cells || has_rest(left) || has_rest(right) || has_rest(if_true) || has_rest(if_false) ||
        !lines_up(left, rows, cols, *cells) || !lines_up(right, rows, cols, *cells) ||
        !lines_up(if_true, rows, cols, *cells) || !lines_up(if_false, rows, cols, *cells)) {
        return if_over_test(broadcast_binary(op, std::move(left), std::move(right), date1904),
                            std::move(if_true), std::move(if_false));
    }
    const ComparisonOutcomes outcomes(op);
    if (left.is_array() && right.is_number()) {
        const AgainstNumberTruth<true> truth{op, outcomes, elements_of(left), right, date1904};
        return select_linear(rows, cols, *cells, {&if_true, &if_false, &left}, if_true, if_false,
                             truth);
    }
    if (left.is_number() && right.is_array()) {
        const AgainstNumberTruth<false> truth{op, outcomes, elements_of(right), left, date1904};
        return select_linear(rows, cols, *cells, {&if_true, &if_false, &right}, if_true, if_false,
                             truth);
    }
    const ComparisonTruth truth{op,   outcomes, elements_of(left), elements_of(right),
                                left, right,    date1904};
    return select_linear(rows, cols, *cells, {&if_true, &if_false, &left, &right}, if_true,
                         if_false, truth);
}

// IF's element: the branch the condition picks, or the condition's error.
inline Value if_pick(const Value& c, const Value& y, const Value& n) {
    const auto truth = condition_truth(c);
    if (!truth) return error_value(truth.error());
    return *truth ? y : n;
}

// The plain evaluation's IF over operands that read one value each past the
// block the result stores, where the whole would not be stored: every
// element picked, kept with its rest where those past the block come out
// alike (Empty otherwise), as the devices keep it. Out of line and cold, so
// that the everyday IF is compiled as it would be without it.
[[gnu::cold, gnu::noinline]] Value if_each_with_rest(const WholeShape& shape,
                                                     const WholeReader& cond,
                                                     const WholeReader& yes,
                                                     const WholeReader& no) {
    const auto picked = [&](std::size_t r, std::size_t c) {
        return if_pick(cond.at(r, c), yes.at(r, c), no.at(r, c));
    };
    std::vector<Value> out;
    out.reserve(shape.rows * shape.cols);
    for (std::size_t r = 0; r < shape.rows; ++r)
        for (std::size_t c = 0; c < shape.cols; ++c) out.push_back(picked(r, c));
    return with_stepped_rest(Value::from_array(Array{shape.rows, shape.cols, std::move(out)}),
                             shape, RestForm::Uniform, picked, picked);
}

// IF over operands of which one at least stands for a larger array than it
// stores: the result keeps a rest as broadcast_pair's does, picked once
// from what the three read there; where that is not one value each is
// stored whole.
Value if_with_rest(Value condition, Value if_true, Value if_false) {
    WholeShape shape;
    shape.add(condition);
    shape.add(if_true);
    shape.add(if_false);
    shape.finish();
    if (!whole_shape_fits(shape)) return error_value(ErrorKind::Num);
    const Value not_available = error_value(ErrorKind::NA);
    const WholeReader cond(condition, not_available);
    const WholeReader yes(if_true, not_available);
    const WholeReader no(if_false, not_available);
    const Value* past[3] = {cond.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols),
                            yes.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols),
                            no.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols)};
    const bool one_past = shape.keeps_rest() && past[0] && past[1] && past[2];
    if (!one_past || plain_evaluation(SpeedDevice::IfRest)) {
        // The plain evaluation, where the result stored whole would pass the
        // limit: every element picked, in the rest form where they allow it.
        if (one_past && !broadcast_cells(shape.full_rows, shape.full_cols))
            if (Value each = if_each_with_rest(shape, cond, yes, no); each.is_array()) return each;
        Value c = stored_whole(condition);
        Value y = stored_whole(if_true);
        Value n = stored_whole(if_false);
        if (has_rest(condition) && c.is_error()) return c;
        if (has_rest(if_true) && y.is_error()) return y;
        if (has_rest(if_false) && n.is_error()) return n;
        if (!c.is_array()) return if_pick(c, y, n);
        return broadcast_if_impl(std::move(c), std::move(y), std::move(n));
    }
    std::vector<Value> out;
    out.reserve(shape.rows * shape.cols);
    for (std::size_t r = 0; r < shape.rows; ++r)
        for (std::size_t c = 0; c < shape.cols; ++c)
            out.push_back(if_pick(cond.at(r, c), yes.at(r, c), no.at(r, c)));
    return with_rest(Value::from_array(Array{shape.rows, shape.cols, std::move(out)}),
                     shape.full_rows - shape.rows, shape.full_cols - shape.cols,
                     if_pick(*past[0], *past[1], *past[2]));
}

Value broadcast_if_impl(Value condition, Value if_true, Value if_false) {
    if (has_rest(condition) || has_rest(if_true) || has_rest(if_false))
        return if_with_rest(std::move(condition), std::move(if_true), std::move(if_false));
    const Array& ca = condition.as_array();
    const auto [rows, cols] = if_shape(ca.rows, ca.cols, if_true, if_false);
    const std::optional<std::size_t> cells = broadcast_cells(rows, cols);
    if (!cells) return error_value(ErrorKind::Num);

    if (fills_shape(ca, rows, cols, *cells) && lines_up(if_true, rows, cols, *cells) &&
        lines_up(if_false, rows, cols, *cells)) {
        const Value* cond = ca.data.data();
        return select_linear(rows, cols, *cells, {&if_true, &if_false, &condition}, if_true,
                             if_false,
                             [cond](std::size_t i) noexcept { return condition_truth(cond[i]); });
    }

    const Value not_available = error_value(ErrorKind::NA);
    const BroadcastReader cond(ca, not_available);
    const BroadcastReader yes(if_true, not_available);
    const BroadcastReader no(if_false, not_available);
    std::vector<Value> out;
    out.reserve(*cells);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const auto truth = condition_truth(cond.at(r, c));
            if (!truth)
                out.push_back(error_value(truth.error()));
            else
                out.push_back(*truth ? yes.at(r, c) : no.at(r, c));
        }
    }
    return Value::from_array(Array{rows, cols, std::move(out)});
}

}  // namespace

Value broadcast_if(Value condition, Value if_true, Value if_false) {
    return broadcast_if_impl(std::move(condition), std::move(if_true), std::move(if_false));
}

Value broadcast_if_compared(BinaryOp op, Value left, Value right, Value if_true, Value if_false,
                            bool date1904) {
    if (op >= BinaryOp::Eq && op <= BinaryOp::Ge)
        return if_compared(op, std::move(left), std::move(right), std::move(if_true),
                           std::move(if_false), date1904);
    return if_over_test(broadcast_binary(op, std::move(left), std::move(right), date1904),
                        std::move(if_true), std::move(if_false));
}

std::optional<Value> single_value(Value value) {
    if (!value.is_array()) return value;
    const Array& a = value.as_array();
    if (a.data.empty()) return Value();
    if (a.data.size() > 1) return std::nullopt;
    return a.data.front();
}

void append_text(std::string& buffer, std::string_view text) {
    buffer.reserve(buffer.size() + text.size());
    buffer.append(text);
}

}  // namespace calvix::calc
