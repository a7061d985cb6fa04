// functions/call.cpp — arity, the single-cell rule, lifting over arrays.
//
// Lifting: the result has as many rows as the tallest lifted array and as
// many columns as the widest. A one-row (one-column) array repeats down the
// rows (across the columns); a position outside a smaller array gets #N/A
// for that element call only. The argument list is copied once per call;
// per element only the lifted positions are overwritten.
#include "functions/call.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "functions/limits.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// A multi-cell range read from cells, in a position whose single-cell flag
// is set.
bool breaks_single_cell_rule(const FunctionEntry& fn, const FunctionArg& arg,
                             std::size_t pos) noexcept {
    return arg.from_reference && arg.value.is_array() &&
           (arg.value.as_array().data.size() > 1 || arg.value.as_array().has_rest()) &&
           fn.single_cell_at(pos);
}

// The argument list with every argument that breaks the single-cell rule
// replaced by #VALUE!; none when no argument does.
std::optional<std::vector<FunctionArg>> apply_single_cell_rule(const FunctionEntry& fn,
                                                               std::span<const FunctionArg> args) {
    if (fn.single_cell_flags.empty()) return std::nullopt;
    std::optional<std::vector<FunctionArg>> replaced;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!breaks_single_cell_rule(fn, args[i], i)) continue;
        if (!replaced) replaced.emplace(args.begin(), args.end());
        (*replaced)[i] = FunctionArg{Value::error(ErrorKind::Value), false};
    }
    return replaced;
}

// The argument list with every array that stands for a larger one stored
// whole (#NUM! past kMaxStoredWholeCells), for an implementation that reads
// stored elements only; none when no argument is such an array or the
// implementation reads the rest itself.
std::optional<std::vector<FunctionArg>> store_wholes(const FunctionEntry& fn,
                                                     std::span<const FunctionArg> args) {
    if (fn.reads_rest) return std::nullopt;
    std::optional<std::vector<FunctionArg>> stored;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i].value;
        if (!v.is_array() || !v.as_array().has_rest()) continue;
        if (!stored) stored.emplace(args.begin(), args.end());
        std::optional<Array> whole = v.as_array().whole(kMaxStoredWholeCells);
        (*stored)[i].value =
            whole ? Value::from_array(std::move(*whole)) : Value::error(ErrorKind::Num);
    }
    return stored;
}

// The element of a lifted array for result cell (r, c).
Value element_for(const Array& a, std::size_t r, std::size_t c) {
    const std::size_t row = a.rows == 1 ? 0 : r;
    const std::size_t col = a.cols == 1 ? 0 : c;
    if (row >= a.rows || col >= a.cols) return Value::error(ErrorKind::NA);
    // A nested array contributes its first element (Empty when it has none).
    return a.at(row, col).to_scalar();
}

Value lift(const FunctionEntry& fn, std::span<const FunctionArg> args,
           const std::vector<std::size_t>& lifted, EvalContext& context) {
    std::size_t rows = 1;
    std::size_t cols = 1;
    for (std::size_t pos : lifted) {
        rows = std::max(rows, args[pos].value.as_array().rows);
        cols = std::max(cols, args[pos].value.as_array().cols);
    }
    const std::optional<std::size_t> cells = result_cells(rows, cols);
    if (!cells) return Value::error(ErrorKind::Num);

    // The lifted arrays stay alive in `args`, so the working copy may
    // overwrite its own copies of them.
    std::vector<FunctionArg> work(args.begin(), args.end());
    std::vector<Value> results;
    results.reserve(*cells);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            for (std::size_t pos : lifted)
                work[pos].value = element_for(args[pos].value.as_array(), r, c);
            Value v = fn.implementation(work, context);
            // An element call contributes one value: an array its first element.
            results.push_back(v.is_array() ? v.to_scalar() : std::move(v));
            if (!context.charge_array_text(array_text_bytes(results.back())))
                return Value::error(ErrorKind::Num);
        }
    }
    if (*cells == 1) return std::move(results.front());
    return Value::from_array(*Array::from_vec(rows, cols, std::move(results)));
}

}  // namespace

Value call_function(const FunctionEntry& fn, std::span<const FunctionArg> args,
                    EvalContext& context) {
    const std::size_t n = args.size();
    // A row that only the evaluator runs (a lazy form) has nothing to call.
    if (fn.implementation == nullptr) return Value::error(ErrorKind::Name);
    if (n > kMaxCallArgs || n < fn.min_args || n > fn.max_args)
        return Value::error(ErrorKind::Value);

    std::optional<std::vector<FunctionArg>> checked = apply_single_cell_rule(fn, args);
    if (checked) args = *checked;
    std::optional<std::vector<FunctionArg>> stored = store_wholes(fn, args);
    if (stored) args = *stored;

    std::vector<std::size_t> lifted;
    for (std::size_t i = 0; i < n; ++i) {
        if (args[i].value.is_array() && fn.kind_at(i) == ArgKind::Scalar) lifted.push_back(i);
    }
    if (lifted.empty()) return fn.implementation(args, context);
    return lift(fn, args, lifted, context);
}

}  // namespace calvix::functions
