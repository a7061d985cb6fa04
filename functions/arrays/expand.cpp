// functions/arrays/expand.cpp — EXPAND: an array grown to a given size, the
// new cells holding a pad value.
#include <cstdint>
#include <vector>

#include "core/limits.h"
#include "functions/arrays/shape_args.h"
#include "functions/arrays/shape_functions.h"
#include "functions/arrays/whole_args.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// Over an array that stands for a larger one (a whole column) the size is
// the whole's; grown by nothing, or padded with its own rest, it keeps the
// rest, and otherwise it is stored whole.
FnResult expand(Args given) {
    std::vector<FunctionArg> args = stored_whole_args(given, 0);
    const calvix::Expected<ArrayView, ErrorKind> array = table_arg(args, 0);
    if (!array) return array.error();
    const Array& a = array->array();
    const std::size_t rows = a.full_rows();
    const std::size_t cols = a.full_cols();
    const auto h = read_count(args, 1);
    if (!h) return h.error();
    const auto w = read_count(args, 2);
    if (!w) return w.error();
    const std::int64_t height = h->value_or(static_cast<std::int64_t>(rows));
    const std::int64_t width = w->value_or(static_cast<std::int64_t>(cols));
    // Shrinking is refused before the grid's and the cap's limits are checked,
    // and nothing is built until all of them hold.
    if (width < static_cast<std::int64_t>(cols)) return ErrorKind::Value;
    if (height < static_cast<std::int64_t>(rows)) return ErrorKind::Value;
    if (height > kMaxRows || width > kMaxCols) return ErrorKind::Num;
    const auto out_rows = static_cast<std::size_t>(height);
    const auto out_cols = static_cast<std::size_t>(width);
    const std::optional<std::size_t> cells = result_cells(out_rows, out_cols);
    if (!cells) return ErrorKind::Num;
    const Value pad = read_pad(args, 3);
    if (a.has_rest()) {
        if (out_rows == rows && out_cols == cols) return args[0].value;
        if (same_bits(pad, a.rest()))
            return with_rest(args[0].value, a.more_rows + (out_rows - rows),
                             a.more_cols + (out_cols - cols), a.rest());
        args[0].value = stored_whole_value(args[0].value);
        return expand(args);
    }
    std::vector<Value> data;
    data.reserve(*cells);
    for (std::size_t r = 0; r < out_rows; ++r) {
        for (std::size_t c = 0; c < out_cols; ++c)
            data.push_back(r < rows && c < cols ? array->at(r, c) : pad);
    }
    return make_array(out_rows, out_cols, std::move(data));
}

}  // namespace

Value fn_expand(Args args, EvalContext&) {
    return finish_result(expand(args));
}

}  // namespace calvix::functions
