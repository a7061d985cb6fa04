// functions/arrays/whole_args.cpp — stored wholes and parts of arrays that
// stand for larger ones.
#include "functions/arrays/whole_args.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "functions/limits.h"

namespace calvix::functions {

bool whole_within_cap(const Array& a) noexcept {
    const std::uint64_t cells = std::uint64_t{a.full_rows()} * a.full_cols();
    return a.data.size() == a.rows * a.cols && cells <= kMaxStoredWholeCells;
}

Value stored_whole_value(const Value& value) {
    if (!value.is_array() || !value.as_array().has_rest()) return value;
    std::optional<Array> whole = value.as_array().whole(kMaxStoredWholeCells);
    return whole ? Value::from_array(std::move(*whole)) : Value::error(ErrorKind::Num);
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

bool same_value(const Value& x, const Value& y) noexcept {
    if (x.kind() != y.kind() || !x.eq(y)) return false;
    return !x.is_number() || std::signbit(x.as_number()) == std::signbit(y.as_number());
}

Value transposed_whole(const Value& value) {
    if (!value.is_array()) return value;
    const Array& a = value.as_array();
    return with_rest(Value::from_array(a.transpose()), a.more_cols, a.more_rows, a.rest);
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
    return with_rest(std::move(block).value(), rows - kept_rows, cols - kept_cols, a.rest);
}

}  // namespace calvix::functions
