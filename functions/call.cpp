// functions/call.cpp — arity, the single-cell rule, lifting over arrays.
//
// Lifting: the result has as many rows as the tallest lifted array and as
// many columns as the widest. A one-row (one-column) array repeats down the
// rows (across the columns); a position outside a smaller array gets #N/A
// for that element call only. An array that stands for a larger one
// (Array::rest) is lifted over as the whole. The argument list is copied
// once per call; per element only the lifted positions are overwritten.
#include "functions/call.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "core/plain_evaluation.h"
#include "core/stepped_rest.h"
#include "core/whole_broadcast.h"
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
// implementation reads the rest itself (rests that differ by column too,
// where they do, and stacks where it reads them in that position). A
// position the call lifts over keeps its rest: the lifting reads it.
std::optional<std::vector<FunctionArg>> store_wholes(const FunctionEntry& fn,
                                                     std::span<const FunctionArg> args) {
    const bool plain = plain_evaluation(SpeedDevice::WholesKeptForCall);
    std::optional<std::vector<FunctionArg>> stored;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Value& v = args[i].value;
        const bool scalar = fn.kind_at(i) == ArgKind::Scalar;
        // The plain evaluation stores every whole it can; one past the limit
        // (a range read past it by its cells that hold values) it reads as
        // the implementation reads it, having no other way.
        const bool keeps_rest = !plain || (has_rest(v) && std::uint64_t{v.as_array().full_rows()} *
                                                                  v.as_array().full_cols() >
                                                              kMaxStoredWholeCells);
        if (v.is_array() && v.as_array().is_stack()
                ? fn.stack_at(i) && !plain
                : !has_rest(v) || scalar ||
                      (fn.reads_rest && keeps_rest &&
                       (v.as_array().uniform_rest() || fn.reads_column_rests)))
            continue;
        if (!stored) stored.emplace(args.begin(), args.end());
        (*stored)[i].value = stored_whole(v, kMaxStoredWholeCells);
    }
    return stored;
}

// One element call of a lifted function: the implementation over `work`,
// whose lifted positions hold the elements; an array result contributes
// its first element. None once the array texts of the evaluation are spent.
template <class Impl>
std::optional<Value> element_call(Impl& impl, std::span<const FunctionArg> work,
                                  EvalContext& context) {
    Value v = impl(work, context);
    if (v.is_array()) v = v.to_scalar();
    if (!context.charge_array_text(array_text_bytes(v))) return std::nullopt;
    return v;
}

// The plain evaluation's lifted call where every lifted array reads one
// value past the block the result stores and the whole would not be
// stored: `block` (the calls over the stored block) with the call made at
// every element past it, kept with its rest where those come out the same
// bits, as the devices keep it; #NUM! otherwise, as for the whole stored.
// The rest's array texts count once, as the devices count them. Out of
// line and cold, so that the everyday lifting is compiled as it would be
// without it.
template <class Impl>
[[gnu::cold, gnu::noinline]] Value lift_each_with_rest(const WholeShape& shape,
                                                       std::span<const WholeReader> readers,
                                                       std::span<const std::size_t> lifted,
                                                       std::vector<FunctionArg>& work,
                                                       std::vector<Value> block,
                                                       EvalContext& context, Impl& impl) {
    const auto place = [&](std::size_t r, std::size_t c) {
        for (std::size_t i = 0; i < lifted.size(); ++i)
            work[lifted[i]].value = readers[i].at(r, c).to_scalar();
    };
    bool spent = false;
    const auto first = [&](std::size_t r, std::size_t c) {
        place(r, c);
        std::optional<Value> v = element_call(impl, work, context);
        if (!v) {
            spent = true;
            return Value();
        }
        return std::move(*v);
    };
    const auto again = [&](std::size_t r, std::size_t c) {
        // Once the texts are spent, a value unlike the first ends the walk.
        if (spent) return Value::error(ErrorKind::Num);
        place(r, c);
        Value v = impl(work, context);
        return v.is_array() ? v.to_scalar() : v;
    };
    Value each =
        with_stepped_rest(Value::from_array(Array{shape.rows, shape.cols, std::move(block)}), shape,
                          RestForm::Uniform, first, again);
    if (spent || !each.is_array()) return Value::error(ErrorKind::Num);
    return each;
}

// Lifting over arrays of which some stand for larger ones: the result has
// the shape of the wholes, and where every lifted array reads one value
// past the block the result stores (its rest, or #N/A beyond a smaller
// array), the call is made once there and stands for every such element.
// A volatile function is called at every element, as its results differ.
template <class Impl>
Value lift(const FunctionEntry& fn, std::span<const FunctionArg> args,
           const std::vector<std::size_t>& lifted, EvalContext& context, Impl& impl) {
    WholeShape shape;
    for (std::size_t pos : lifted) shape.add(args[pos].value);
    shape.finish();
    if (!whole_cells_fit(shape.full_rows, shape.full_cols)) return Value::error(ErrorKind::Num);

    const Value not_available = Value::error(ErrorKind::NA);
    std::vector<WholeReader> readers;
    readers.reserve(lifted.size());
    for (std::size_t pos : lifted) readers.emplace_back(args[pos].value, not_available);
    // What each lifted array reads past the stored block, when the result
    // keeps a rest.
    // The plain evaluation stores the whole, but where that would pass the
    // limit and the rest form would not, it makes the call at every element
    // and keeps the rest form (lift_each_with_rest).
    std::vector<const Value*> past;
    bool each = false;
    if (shape.keeps_rest() && !fn.is_volatile) {
        for (const WholeReader& reader : readers) {
            past.push_back(reader.past(shape.rows, shape.cols, shape.full_rows, shape.full_cols));
            if (past.back() == nullptr) break;
        }
        if (!past.empty() && past.back() == nullptr) past.clear();
        if (!past.empty() && plain_evaluation(SpeedDevice::LiftedCallRest)) [[unlikely]] {
            each = !result_cells(shape.full_rows, shape.full_cols);
            if (!each) past.clear();
        }
    }
    const bool keeps_rest = !past.empty();
    const std::size_t rows = keeps_rest ? shape.rows : shape.full_rows;
    const std::size_t cols = keeps_rest ? shape.cols : shape.full_cols;
    const std::optional<std::size_t> cells = result_cells(rows, cols);
    if (!cells || *cells == 0) return Value::error(ErrorKind::Num);

    // The lifted arrays stay alive in `args`, so the working copy may
    // overwrite its own copies of them.
    std::vector<FunctionArg> work(args.begin(), args.end());
    std::vector<Value> results;
    results.reserve(*cells);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            // A nested array contributes its first element (Empty when it
            // has none).
            for (std::size_t i = 0; i < lifted.size(); ++i)
                work[lifted[i]].value = readers[i].at(r, c).to_scalar();
            std::optional<Value> v = element_call(impl, work, context);
            if (!v) return Value::error(ErrorKind::Num);
            results.push_back(std::move(*v));
        }
    }
    if (each) [[unlikely]]
        return lift_each_with_rest(shape, readers, lifted, work, std::move(results), context, impl);
    if (!keeps_rest) {
        if (*cells == 1) return std::move(results.front());
        return Value::from_array(Array{rows, cols, std::move(results)});
    }
    for (std::size_t i = 0; i < lifted.size(); ++i) work[lifted[i]].value = past[i]->to_scalar();
    std::optional<Value> rest = element_call(impl, work, context);
    if (!rest) return Value::error(ErrorKind::Num);
    return with_rest(Value::from_array(Array{rows, cols, std::move(results)}),
                     shape.full_rows - rows, shape.full_cols - cols, std::move(*rest));
}

// call_function with `impl` made for the entry's implementation: the
// entry's own pointer on the everyday path, the body inlined there, so that
// it costs what a call of it always did.
template <class Impl>
[[gnu::always_inline]] inline Value call_with(const FunctionEntry& fn,
                                              std::span<const FunctionArg> args,
                                              EvalContext& context, Impl impl) {
    const std::size_t n = args.size();
    if (n > kMaxCallArgs || n < fn.min_args || n > fn.max_args)
        return Value::error(ErrorKind::Value);

    std::optional<std::vector<FunctionArg>> checked = apply_single_cell_rule(fn, args);
    if (checked) args = *checked;
    std::optional<std::vector<FunctionArg>> split;
    if (fn.reads_stacks == StackReading::Split && (split = split_stacks(args))) args = *split;
    std::optional<std::vector<FunctionArg>> stored = store_wholes(fn, args);
    if (stored) args = *stored;

    std::vector<std::size_t> lifted;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].value.is_array() && fn.kind_at(i) == ArgKind::Scalar) lifted.push_back(i);
    }
    if (lifted.empty()) return impl(args, context);
    return lift(fn, args, lifted, context, impl);
}

}  // namespace

std::optional<std::vector<FunctionArg>> split_stacks(std::span<const FunctionArg> args) {
    const auto is_stack = [](const FunctionArg& a) {
        return a.value.is_array() && a.value.as_array().is_stack();
    };
    if (std::none_of(args.begin(), args.end(), is_stack)) return std::nullopt;
    std::vector<FunctionArg> split;
    for (const FunctionArg& arg : args) {
        if (!is_stack(arg)) {
            split.push_back(arg);
            continue;
        }
        for (const Value& part : arg.value.as_array().parts()) {
            const Array& a = part.as_array();
            for (const Value& p : a.is_stack() ? std::span<const Value>(a.parts())
                                               : std::span<const Value>(&part, 1))
                split.push_back(FunctionArg{p, arg.from_reference});
        }
    }
    return split;
}

Value call_function(const FunctionEntry& fn, std::span<const FunctionArg> args,
                    EvalContext& context) {
    // A row that only the evaluator runs (a lazy form) has nothing to call.
    if (fn.implementation == nullptr) return Value::error(ErrorKind::Name);
    return call_with(fn, args, context, fn.implementation);
}

Value call_function_by(const FunctionEntry& fn, std::span<const FunctionArg> args,
                       EvalContext& context, ElementCall element) {
    return call_with(fn, args, context, element);
}

}  // namespace calvix::functions
