// calc/eval/lambda_forms.cpp — LET, LAMBDA, ISOMITTED and the forms that apply a
// function value element by element (MAP, REDUCE, SCAN, BYROW, BYCOL,
// MAKEARRAY).
//
// LET grows the context's scope for its calculation only and always cuts it
// back; LAMBDA copies the scope into the value it makes, so a LAMBDA sees the
// names of the place it was written, not of the place it is applied. The
// applying forms bind each element through one LambdaFrame, so an
// application allocates nothing for its bindings. Copies of scopes and the
// line arrays BYROW and BYCOL build count against the LAMBDA budget beside
// the applications, and so do the elements of an array REDUCE's LAMBDA
// returns beyond the one its application pays for (calc/base/limits.h).
#include "calc/eval/lambda_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/base/limits.h"
#include "calc/eval/broadcast.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/lambda_apply.h"
#include "calc/eval/lambda_frame.h"
#include "calc/eval/lambda_rest.h"
#include "calc/eval/lambda_value.h"
#include "calc/eval/operators.h"
#include "calc/eval/reference_functions.h"
#include "core/expected.h"
#include "core/name_compare.h"
#include "core/plain_evaluation.h"
#include "core/whole_broadcast.h"
#include "formula/expr_builder.h"
#include "functions/eval_context.h"
#include "functions/limits.h"

namespace calvix::calc {

namespace {

Operand value_error() {
    return Operand::error(ErrorKind::Value);
}
Operand calc_error() {
    return Operand::error(ErrorKind::Calc);
}
// An array whose texts pass the evaluation's budget.
Operand num_error() {
    return Operand::error(ErrorKind::Num);
}

// Cuts the scope back to its length at construction, however the form is
// left.
class ScopeMark {
  public:
    explicit ScopeMark(std::vector<Binding>& scopes) noexcept
        : scopes_(scopes), mark_(scopes.size()) {}
    ScopeMark(const ScopeMark&) = delete;
    ScopeMark& operator=(const ScopeMark&) = delete;
    ~ScopeMark() {
        scopes_.erase(scopes_.begin() + static_cast<std::ptrdiff_t>(mark_), scopes_.end());
    }

  private:
    std::vector<Binding>& scopes_;
    std::size_t mark_;
};

// A value as an Array value: arrays as they are (one that stands for a
// larger one as the whole, #NUM! past the limit), anything else 1 x 1.
Value lambda_source_array(Value v) {
    if (has_rest(v)) {
        v = stored_whole(v);
        if (!v.is_array()) return Value::from_array(Array::single(std::move(v)));
    }
    return v.is_array() ? std::move(v) : Value::from_array(Array::single(std::move(v)));
}

// The function a form applies, or null when the argument is none or takes
// another number of parameters than the form passes.
LambdaPtr function_with_params(EvalState& ctx, formula::Node expr, std::uint64_t n) {
    LambdaPtr fn = function_value_of(ctx, expr, n);
    if (fn && fn->params.size() != n) return nullptr;
    return fn;
}

// One application whose result must be a single value: none when it is an
// array of more than one element.
std::optional<Value> apply_single(EvalState& ctx, LambdaFrame& frame) {
    return single_value(frame.apply_value(ctx));
}

// The element of `a` (as the whole it stands for) that MAP pairs with
// position (r, c): a single row or column stretches, a position beyond the
// array is #N/A.
Value map_element(const Array& a, std::uint64_t r, std::uint64_t c) {
    const std::uint64_t rr = a.full_rows() == 1 ? 0 : r;
    const std::uint64_t cc = a.full_cols() == 1 ? 0 : c;
    if (rr >= a.full_rows() || cc >= a.full_cols()) return Value::error(ErrorKind::NA);
    return a.element(rr, cc);
}

// Whether `v` stands for a larger array than it stores that could be stored
// whole (within kMaxBroadcastCells): past that limit the forms store it as
// ever, which gives #NUM!, so that reading its rest changes no result.
// Rests that differ by column are read from the stored whole.
bool storable_rest(const Value& v) noexcept {
    if (!has_rest(v) || !v.as_array().uniform_rest()) return false;
    const Array& a = v.as_array();
    const std::uint64_t cells = std::uint64_t{a.full_rows()} * a.full_cols();
    return a.data.size() == a.rows * a.cols && cells <= kMaxBroadcastCells;
}

// The block of MAP's result that its arrays store, when they stand for larger
// ones of the result's shape whose rest comes after the block in row-major
// order and every other array is a single value: past the block each array
// reads one value. None otherwise.
std::optional<RestBlock> map_rest_block(std::span<const Value> arrays) {
    std::size_t rows = 1;
    std::size_t cols = 1;
    for (const Value& v : arrays) {
        rows = std::max(rows, v.as_array().full_rows());
        cols = std::max(cols, v.as_array().full_cols());
    }
    RestBlock block;
    bool rest = false;
    for (const Value& v : arrays) {
        const Array& a = v.as_array();
        if (a.full_rows() == 1 && a.full_cols() == 1) continue;
        if (a.full_rows() != rows || a.full_cols() != cols ||
            (a.has_rest() ? !storable_rest(v) : a.data.size() != a.rows * a.cols))
            return std::nullopt;
        block.rows = std::max(block.rows, a.rows);
        block.cols = std::max(block.cols, a.cols);
        rest = rest || a.has_rest();
    }
    if (!rest || (block.rows == rows && block.cols == cols)) return std::nullopt;
    if (block.cols != cols && rows != 1) return std::nullopt;
    return block;
}

// Whether `v` stands for a larger array whose rest comes after its stored
// block in row-major order (rows below a block as wide as the whole, or
// columns right of one row).
bool rest_follows_block(const Value& v) noexcept {
    return storable_rest(v) && (v.as_array().more_cols == 0 || v.as_array().full_rows() == 1);
}

// SCAN's steps over the whole of `a`, the first ones given and every later
// one `last`: kept as the result's rest past the rows (columns) they fill.
Value steps_with_run(std::vector<Value> steps, const Array& a, const Value& last) {
    const std::size_t width = a.full_rows() == 1 ? steps.size() : a.full_cols();
    const std::size_t rows = (steps.size() + width - 1) / width;
    steps.resize(rows * width, last);
    return with_rest(Value::from_array(Array(rows, width, std::move(steps))), a.full_rows() - rows,
                     a.full_cols() - width, last);
}

// REDUCE and SCAN: the accumulator folded over the array row by row; SCAN
// also collects every step. Over the rest of an array that stands for a
// larger one, a step that gives back the accumulator it was given (the
// same value, bit for bit) would do so at every later step: the fold ends
// there when the LAMBDA gives the same result for the same arguments and the
// budgets would have held.
Operand accumulate(EvalState& ctx, formula::Node call, bool collect) {
    if (call.arg_count() != 3) return value_error();
    Value acc = eval_value(ctx, call.arg(0));
    Value given = eval_value(ctx, call.arg(1));
    const bool runs = rest_follows_block(given);
    const Value source = runs ? std::move(given) : lambda_source_array(std::move(given));
    LambdaPtr fn = function_with_params(ctx, call.arg(2), 2);
    if (!fn) return value_error();
    const Array& a = source.as_array();
    const std::uint64_t block_cells = a.data.size();
    const std::uint64_t cells = runs ? block_cells + a.rest_cells() : block_cells;
    const bool run_once = runs && !plain_evaluation(SpeedDevice::LambdaOnceForRest) &&
                          same_result_for_same_arguments(ctx, *fn);
    LambdaFrame frame(ctx, std::move(fn));
    std::vector<Value> steps;
    if (collect) steps.reserve(block_cells);
    for (std::uint64_t i = 0; i < cells; ++i) {
        const ApplicationCost cost(ctx);
        const bool in_run = run_once && i >= block_cells;
        Value given_acc = in_run ? acc : Value();
        frame.param(0) = std::move(acc);
        frame.param(1) = i < block_cells ? a.data[i] : a.rest();
        acc = frame.apply_value(ctx);
        // An application pays for one element; an accumulator that is an
        // array pays for the rest, so one that grows at every step cannot
        // make the fold quadratic beyond the budget.
        if (acc.is_array() && acc.as_array().data.size() > 1 &&
            !charge_lambda_budget(ctx, acc.as_array().data.size() - 1))
            return calc_error();
        if (collect) {
            std::optional<Value> step = single_value(acc);
            if (!step) return calc_error();
            if (!charge_array_text_budget(ctx, functions::array_text_bytes(*step)))
                return num_error();
            steps.push_back(std::move(*step));
        }
        if (in_run && i + 1 < cells && same_bits(given_acc, acc) &&
            cost.charge_repeats(ctx, cells - i - 1)) {
            if (!collect) return acc;
            const Value last = steps.back();
            return steps_with_run(std::move(steps), a, last);
        }
    }
    if (!collect) return acc;
    std::optional<Array> out = Array::from_vec(a.full_rows(), a.full_cols(), std::move(steps));
    if (!out) return calc_error();
    return Value::from_array(std::move(*out));
}

// Where the rest of an array that stands for a larger one lies for BYROW
// (BYCOL): in whole lines past the stored ones (a whole column's rows), along
// every line past its stored part (a whole column's one column), or neither.
enum class RestLay { None, Lines, Along };

RestLay rest_lay(const Value& v, bool by_row) noexcept {
    if (!storable_rest(v)) return RestLay::None;
    const Array& a = v.as_array();
    const std::size_t across = by_row ? a.more_cols : a.more_rows;
    const std::size_t down = by_row ? a.more_rows : a.more_cols;
    if (across == 0) return RestLay::Lines;
    if (down == 0) return RestLay::Along;
    return RestLay::None;
}

// Line `i` of the whole `a` stands for: a row (column) of its elements; one
// whose rest lies along it keeps the rest so.
Value line_of(const Array& a, std::size_t i, bool by_row, RestLay lay) {
    if (lay == RestLay::Along) return whole_line(a, i, !by_row);
    const std::size_t length = by_row ? a.full_cols() : a.full_rows();
    std::vector<Value> line;
    line.reserve(length);
    for (std::size_t j = 0; j < length; ++j)
        line.push_back(by_row ? a.element(i, j) : a.element(j, i));
    return Value::from_array(by_row ? Array::row_of(std::move(line))
                                    : Array::column_of(std::move(line)));
}

// BYROW and BYCOL: the function applied to each row (column) as a 1 x n
// (n x 1) array; the results as a column (row). The lines past the stored
// ones of an array that stands for a larger one are all alike: one
// application stands for them when it may.
Operand by_lines(EvalState& ctx, formula::Node call, bool by_row) {
    if (call.arg_count() != 2) return value_error();
    Value given = eval_value(ctx, call.arg(0));
    const RestLay lay = rest_lay(given, by_row);
    const Value source =
        lay != RestLay::None ? std::move(given) : lambda_source_array(std::move(given));
    LambdaPtr fn = function_with_params(ctx, call.arg(1), 1);
    if (!fn) return value_error();
    const Array& a = source.as_array();
    const std::size_t lines = by_row ? a.full_rows() : a.full_cols();
    const std::size_t length = by_row ? a.full_cols() : a.full_rows();
    const std::size_t stored_lines = lay == RestLay::Lines ? (by_row ? a.rows : a.cols) : lines;
    const bool run_once = lay == RestLay::Lines &&
                          !plain_evaluation(SpeedDevice::LambdaOnceForLines) &&
                          same_result_for_same_arguments(ctx, *fn);
    LambdaFrame frame(ctx, std::move(fn));
    std::vector<Value> results;
    results.reserve(run_once ? stored_lines + 1 : lines);
    for (std::size_t i = 0; i < lines; ++i) {
        const ApplicationCost cost(ctx);
        // Each line is a new array the LAMBDA is given: its elements are
        // work the budget counts, beside the application. A line the budget
        // cannot pay for is refused like an application.
        if (!charge_lambda_budget(ctx, length)) {
            results.push_back(Value::error(ErrorKind::Calc));
            continue;
        }
        frame.param(0) = line_of(a, i, by_row, lay);
        std::optional<Value> result = apply_single(ctx, frame);
        if (!result) return calc_error();
        if (!charge_array_text_budget(ctx, functions::array_text_bytes(*result)))
            return num_error();
        results.push_back(std::move(*result));
        if (run_once && i == stored_lines && cost.charge_repeats(ctx, lines - i - 1)) {
            const Value rest = results.back();
            const std::size_t more = lines - i - 1;
            return with_rest(Value::from_array(by_row ? Array::column_of(std::move(results))
                                                      : Array::row_of(std::move(results))),
                             by_row ? more : 0, by_row ? 0 : more, rest);
        }
    }
    return Value::from_array(by_row ? Array::column_of(std::move(results))
                                    : Array::row_of(std::move(results)));
}

// A LAMBDA parameter's name, or none when the argument is not a plain name:
// the name without the square brackets that mark it optional. In formula
// text "[x]" reads as a bare column reference of no table, which stands for
// the bracketed name here.
std::optional<std::string_view> param_name(formula::Node param) {
    if (param.is(formula::ExprKind::StructRef)) {
        const formula::StructRefView ref = param.struct_ref();
        if (!ref.table.empty() || !ref.specials.empty() || !ref.first_col || ref.last_col)
            return std::nullopt;
        return *ref.first_col;
    }
    if (!param.is(formula::ExprKind::Name)) return std::nullopt;
    std::string_view written = param.name();
    while (!written.empty() && written.front() == '[') written.remove_prefix(1);
    while (!written.empty() && written.back() == ']') written.remove_suffix(1);
    return written;
}

}  // namespace

Operand eval_let(EvalState& ctx, formula::Node call) {
    const std::uint32_t argc = call.arg_count();
    if (argc < 3 || argc % 2 == 0) return value_error();
    const ScopeMark mark(ctx.scopes);
    for (std::uint32_t i = 0; i + 1 < argc; i += 2) {
        const formula::Node name = call.arg(i);
        if (!name.is(formula::ExprKind::Name)) return value_error();
        // Evaluated before its own binding exists: a value expression that
        // uses the name sees the outer meaning.
        Operand value = eval_expr(ctx, call.arg(i + 1));
        ctx.scopes.push_back({std::string(name.name()), std::move(value)});
    }
    return eval_expr(ctx, call.arg(argc - 1));
}

Operand eval_lambda(EvalState& ctx, formula::Node call) {
    const std::uint32_t argc = call.arg_count();
    if (argc < 1) return value_error();
    auto lambda = std::make_shared<LambdaValue>();
    lambda->params.reserve(argc - 1);
    for (std::uint32_t i = 0; i + 1 < argc; ++i) {
        const std::optional<std::string_view> name = param_name(call.arg(i));
        if (!name) return value_error();
        lambda->params.emplace_back(*name);
    }
    // A LAMBDA made inside a recursion captures a scope that grows with the
    // depth: the copy is work the budget must see.
    charge_lambda_budget(ctx, scope_copy_units(ctx.scopes.size()));
    lambda->captured = ctx.scopes;
    formula::ExprBuilder b;
    lambda->body = b.finish(b.copy(call.arg(argc - 1)));
    return LambdaPtr(std::move(lambda));
}

Operand eval_isomitted(EvalState& ctx, formula::Node call) {
    if (call.arg_count() == 0 || !call.arg(0).is(formula::ExprKind::Name))
        return Value::boolean(false);
    const std::string_view name = call.arg(0).name();
    for (std::size_t i = ctx.scopes.size(); i-- > 0;) {
        const Binding& b = ctx.scopes[i];
        if (eq_ignore_case(b.name, name)) return Value::boolean(b.omitted);
    }
    return Value::boolean(false);
}

Operand eval_map(EvalState& ctx, formula::Node call) {
    const std::uint32_t argc = call.arg_count();
    if (argc < 2) return value_error();
    const std::uint32_t n = argc - 1;
    LambdaPtr fn = function_value_of(ctx, call.arg(n), n);
    if (!fn) return value_error();
    std::vector<Value> arrays = args_as_arrays(ctx, call, n);
    const std::optional<RestBlock> block = map_rest_block(arrays);
    if (!block)
        for (Value& v : arrays) v = lambda_source_array(std::move(v));
    std::uint64_t rows = 0;
    std::uint64_t cols = 0;
    for (const Value& v : arrays) {
        rows = std::max<std::uint64_t>(rows, v.as_array().full_rows());
        cols = std::max<std::uint64_t>(cols, v.as_array().full_cols());
    }
    std::uint64_t cells = 0;
    if (__builtin_mul_overflow(rows, cols, &cells) || cells > kMaxLambdaArrayCells)
        return Operand::error(ErrorKind::Num);
    if (fn->params.size() != n) return value_error();
    // Past the block every array reads one value, the run's elements come
    // last, and one application stands for them all when it may.
    const std::uint64_t block_cells = block ? block->rows * block->cols : cells;
    const bool run_once = block && !plain_evaluation(SpeedDevice::LambdaOnceForBlocks) &&
                          same_result_for_same_arguments(ctx, *fn);
    LambdaFrame frame(ctx, std::move(fn));
    std::vector<Value> out;
    out.reserve(block_cells < cells && run_once ? block_cells : cells);
    for (std::uint64_t i = 0; i < cells; ++i) {
        const ApplicationCost cost(ctx);
        for (std::uint32_t k = 0; k < n; ++k)
            frame.param(k) = map_element(arrays[k].as_array(), i / cols, i % cols);
        std::optional<Value> result = apply_single(ctx, frame);
        if (!result) return calc_error();
        if (!charge_array_text_budget(ctx, functions::array_text_bytes(*result)))
            return num_error();
        if (i == block_cells && run_once && cost.charge_repeats(ctx, cells - block_cells - 1))
            return with_rest(Value::from_array(Array(block->rows, block->cols, std::move(out))),
                             rows - block->rows, cols - block->cols, std::move(*result));
        out.push_back(std::move(*result));
    }
    std::optional<Array> array = Array::from_vec(rows, cols, std::move(out));
    if (!array) return calc_error();
    return Value::from_array(std::move(*array));
}

Operand eval_reduce(EvalState& ctx, formula::Node call) {
    return accumulate(ctx, call, false);
}

Operand eval_scan(EvalState& ctx, formula::Node call) {
    return accumulate(ctx, call, true);
}

Operand eval_byrow(EvalState& ctx, formula::Node call) {
    return by_lines(ctx, call, true);
}

Operand eval_bycol(EvalState& ctx, formula::Node call) {
    return by_lines(ctx, call, false);
}

Operand eval_makearray(EvalState& ctx, formula::Node call) {
    if (call.arg_count() != 3) return value_error();
    const calvix::Expected<double, ErrorKind> rows_arg = number_arg_or(ctx, call, 0, 0);
    if (!rows_arg) return Operand::error(rows_arg.error());
    const calvix::Expected<double, ErrorKind> cols_arg = number_arg_or(ctx, call, 1, 0);
    if (!cols_arg) return Operand::error(cols_arg.error());
    const double rows = std::trunc(*rows_arg);
    const double cols = std::trunc(*cols_arg);
    // Written so that NaN fails too.
    if (!(rows >= 1) || !(cols >= 1) || !(rows * cols <= double(kMaxLambdaArrayCells)))
        return value_error();
    LambdaPtr fn = function_with_params(ctx, call.arg(2), 2);
    if (!fn) return value_error();
    const auto r_count = static_cast<std::uint64_t>(rows);
    const auto c_count = static_cast<std::uint64_t>(cols);
    LambdaFrame frame(ctx, std::move(fn));
    std::vector<Value> out;
    out.reserve(r_count * c_count);
    for (std::uint64_t r = 1; r <= r_count; ++r) {
        for (std::uint64_t c = 1; c <= c_count; ++c) {
            frame.param(0) = Value::number(double(r));
            frame.param(1) = Value::number(double(c));
            std::optional<Value> result = apply_single(ctx, frame);
            if (!result) return calc_error();
            if (!charge_array_text_budget(ctx, functions::array_text_bytes(*result)))
                return num_error();
            out.push_back(std::move(*result));
        }
    }
    std::optional<Array> array = Array::from_vec(r_count, c_count, std::move(out));
    if (!array) return calc_error();
    return Value::from_array(std::move(*array));
}

}  // namespace calvix::calc
