// functions/arrays/stack_parts.cpp — VSTACK kept as a stack of parts (see
// the header).
#include "functions/arrays/stack_parts.h"

#include <algorithm>
#include <span>
#include <vector>

#include "functions/arrays/shape_functions.h"
#include "functions/lookup/lookup_args.h"

namespace calvix::functions {

namespace {

// `array` (standing for no columns right of its stored ones) widened to
// `width` columns with #N/A, its rest below too; none past the memory.
std::optional<Value> widened_part(const Value& value, std::size_t width) {
    const Value missing = Value::error(ErrorKind::NA);
    const ArrayView view = value_as_array(value);
    const std::size_t rows = view.rows();
    const std::size_t cols = view.cols();
    std::vector<Value> data;
    data.reserve(rows * width);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) data.push_back(view.at(r, c));
        // The subtraction is unsigned, so `width` must be at least `cols`; the caller takes the
        // maximum over its arguments. A two-column part widened to 3 gets one #N/A after each
        // row's own values.
        data.insert(data.end(), width - cols, missing);
    }
    FnResult block = make_array(rows, width, std::move(data));
    if (!block.value().is_array()) return std::nullopt;
    if (!value.is_array() || !value.as_array().has_rest()) return std::move(block).value();
    const Array& a = value.as_array();
    std::vector<Value> rests;
    rests.reserve(width);
    // The padding columns need a rest of their own, or the #N/A would stop at the stored rows. A
    // whole column widened to 2 gets the rests {its own, #N/A}, over the same `more_rows`.
    for (std::size_t c = 0; c < width; ++c) rests.push_back(c < cols ? a.column_rest(c) : missing);
    return with_column_rests(std::move(block).value(), a.more_rows, std::move(rests));
}

}  // namespace

// The first pass only settles the width and whether this form applies, and the second builds the
// parts. Since it covers all arguments before `fit` is looked at, a later argument that rules the
// form out gives none rather than #NUM!.
std::optional<FnResult> vstack_as_parts(Args args, bool fit) {
    bool whole = false;
    std::size_t width = 0;
    for (const FunctionArg& arg : args) {
        if (arg.value.is_error()) return std::nullopt;
        if (!arg.value.is_array()) {
            width = std::max<std::size_t>(width, 1);
            continue;
        }
        const Array& a = arg.value.as_array();
        if (a.is_stack_across()) return std::nullopt;
        if (a.is_stack()) {
            // Rows across within a stack (WRAPCOLS of one) are stored.
            for (const Value& part : a.parts())
                if (part.as_array().is_stack()) return std::nullopt;
            whole = true;
        } else if (a.has_rest()) {
            // widened_part fills everything right of the stored columns with #N/A, which would
            // overwrite a rest lying there.
            if (a.more_cols != 0 || a.data.size() != a.rows * a.cols) return std::nullopt;
            whole = true;
        }
        width = std::max(width, a.full_cols());
    }
    if (!whole) return std::nullopt;
    if (!fit) return ErrorKind::Num;
    std::vector<Value> parts;
    for (const FunctionArg& arg : args) {
        const bool stack = arg.value.is_array() && arg.value.as_array().is_stack();
        // The parts of a stack are joined flat, so a stack of two parts beside a single value
        // makes three parts, not a stack within a stack.
        const std::span<const Value> own =
            stack ? std::span<const Value>(arg.value.as_array().parts())
                  : std::span<const Value>(&arg.value, 1);
        for (const Value& part : own) {
            std::optional<Value> widened = widened_part(part, width);
            if (!widened) return ErrorKind::Num;
            parts.push_back(std::move(*widened));
        }
    }
    return FnResult(stack_of_parts(std::move(parts)));
}

}  // namespace calvix::functions
