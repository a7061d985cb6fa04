// functions/arrays/whole_args.cpp — stored wholes and parts of arrays that
// stand for larger ones.
#include "functions/arrays/whole_args.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "functions/limits.h"

namespace calvix::functions {

bool whole_within_cap(const Array& a) noexcept {
    const std::uint64_t cells = std::uint64_t{a.full_rows()} * a.full_cols();
    return a.data.size() == a.rows * a.cols && cells <= kMaxStoredWholeCells;
}

Value stored_whole_value(const Value& value) {
    return stored_whole(value, kMaxStoredWholeCells);
}

std::vector<FunctionArg> stored_whole_args(Args args, std::size_t kept) {
    std::vector<FunctionArg> stored(args.begin(), args.end());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        Value& v = stored[i].value;
        if (i == kept && v.is_array() && whole_within_cap(v.as_array())) continue;
        v = stored_whole_value(v);
    }
    return stored;
}

Value transposed_whole(const Value& value) {
    // The transpose exchanges the rest's rows and columns too. Rests by
    // column would be rests by row, which have no form: those are stored.
    if (!value.is_array()) return value;
    if (!value.as_array().uniform_rest()) {
        const Value whole = stored_whole_value(value);
        return whole.is_array() ? Value::from_array(whole.as_array().transpose()) : whole;
    }
    return Value::from_array(value.as_array().transpose());
}

FnResult whole_part(const Array& a, std::size_t first_row, std::size_t rows, std::size_t first_col,
                    std::size_t cols) {
    if (!result_cells(rows, cols)) return ErrorKind::Num;
    // Of `count` lines from `first`, those the stored block holds; one of
    // the rest when it holds none.
    const auto stored_part = [](std::size_t first, std::size_t count, std::size_t stored) {
        return first < stored ? std::min(count, stored - first) : std::size_t{1};
    };
    const std::size_t kept_rows = stored_part(first_row, rows, a.rows);
    const std::size_t kept_cols = stored_part(first_col, cols, a.cols);
    std::vector<Value> data;
    data.reserve(kept_rows * kept_cols);
    for (std::size_t r = 0; r < kept_rows; ++r)
        for (std::size_t c = 0; c < kept_cols; ++c)
            data.push_back(a.element(first_row + r, first_col + c));
    FnResult block = make_array(kept_rows, kept_cols, std::move(data));
    if (kept_rows == rows && kept_cols == cols) return block;
    if (!a.uniform_rest()) {
        // Rests by column have no columns right of the stored ones: every
        // column taken is kept, each over its own rest.
        std::vector<Value> rests;
        rests.reserve(cols);
        for (std::size_t c = 0; c < cols; ++c) rests.push_back(a.column_rest(first_col + c));
        return with_column_rests(std::move(block).value(), rows - kept_rows, std::move(rests));
    }
    return with_rest(std::move(block).value(), rows - kept_rows, cols - kept_cols, a.rest());
}

}  // namespace calvix::functions
