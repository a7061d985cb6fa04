// functions/arrays/rest_lines.cpp — the compact form of line arrays and the
// run of rest lines turned back.
#include "functions/arrays/rest_lines.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "functions/limits.h"

namespace calvix::functions {

namespace {

std::size_t line_count(const Array& a, bool by_col) noexcept {
    return by_col ? a.full_cols() : a.full_rows();
}

std::size_t stored_lines(const Array& a, bool by_col) noexcept {
    return by_col ? a.cols : a.rows;
}

// Whether the rest of `a` lies in whole lines only: none of it beside a
// stored line. A whole past the cap of stored wholes is left to be refused
// as it is everywhere else.
bool rest_in_whole_lines(const Array& a, bool by_col) noexcept {
    return (by_col ? a.more_rows : a.more_cols) == 0 && whole_within_cap(a);
}

// `a` cut or grown to `stored` lines, then one line of its rest.
Array compact_lines(const Array& a, std::size_t stored, bool by_col) {
    Array out;
    if (!by_col) {
        out.rows = stored + 1;
        out.cols = a.cols;
        out.data.reserve(out.rows * out.cols);
        out.data.insert(out.data.end(), a.data.begin(), a.data.end());
        out.data.insert(out.data.end(), (out.rows - a.rows) * a.cols, a.rest());
        return out;
    }
    out.rows = a.rows;
    out.cols = stored + 1;
    out.data.reserve(out.rows * out.cols);
    for (std::size_t r = 0; r < a.rows; ++r) {
        const auto row = a.data.begin() + static_cast<std::ptrdiff_t>(r * a.cols);
        out.data.insert(out.data.end(), row, row + static_cast<std::ptrdiff_t>(a.cols));
        out.data.insert(out.data.end(), out.cols - a.cols, a.rest());
    }
    return out;
}

}  // namespace

std::optional<bool> rest_by_col(const Value& value) noexcept {
    if (!value.is_array()) return std::nullopt;
    const Array& a = value.as_array();
    if (a.more_rows != 0 && a.more_cols == 0) return false;
    if (a.more_cols != 0 && a.more_rows == 0) return true;
    return std::nullopt;
}

RestLineArgs::RestLineArgs(Args args, std::span<const std::size_t> lines, bool by_col)
    : args_(args.begin(), args.end()), by_col_(by_col) {
    std::size_t full = 0;
    std::size_t stored = 0;
    bool fits = !lines.empty() && lines.front() < args.size();
    bool any_rest = false;
    for (std::size_t pos : lines) {
        if (!fits) break;
        if (pos >= args.size()) continue;
        const Value& v = args[pos].value;
        if (!v.is_array() || !rest_in_whole_lines(v.as_array(), by_col)) {
            fits = false;
            break;
        }
        const Array& a = v.as_array();
        if (pos != lines.front() && line_count(a, by_col) != full) fits = false;
        full = line_count(a, by_col);
        stored = std::max(stored, stored_lines(a, by_col));
        any_rest = any_rest || a.has_rest();
    }
    if (fits && any_rest && stored < full) {
        stored_ = stored;
        run_ = full - stored;
        rest_ = args[lines.front()].value.as_array().rest();
    }
    for (std::size_t i = 0; i < args_.size(); ++i) {
        Value& v = args_[i].value;
        const bool line = std::find(lines.begin(), lines.end(), i) != lines.end();
        if (line && compact())
            v = Value::from_array(compact_lines(v.as_array(), stored_, by_col_));
        else
            v = stored_whole_value(v);
    }
}

FnResult RestLineArgs::expand(FnResult result, std::optional<std::size_t> at) const {
    if (!compact() || !at || !result.value().is_array()) return result;
    Value v = std::move(result).value();
    const Array& a = v.as_array();
    const std::size_t lines = by_col_ ? a.cols : a.rows;
    const std::size_t width = by_col_ ? a.rows : a.cols;
    if (*at >= lines || a.data.size() != a.rows * a.cols) return v;
    const std::size_t full = lines - 1 + run_;
    if (!result_cells(full, width)) return ErrorKind::Num;
    // Ending the result, the run is the result's rest.
    if (*at + 1 == lines)
        return with_rest(std::move(v), by_col_ ? 0 : run_ - 1, by_col_ ? run_ - 1 : 0, rest_);
    // Elsewhere every line past it moves down the run, stored: in the
    // result's row-major order, the lines before it, the one line run times,
    // then the lines after it, copied a block at a time. Lines that are rows
    // lie whole one after the other (one such sequence, each line `width`
    // values); lines that are columns give each row a sequence of its own,
    // a value a line.
    const std::size_t rows = by_col_ ? width : full;
    const std::size_t cols = by_col_ ? full : width;
    const std::size_t sequences = by_col_ ? width : 1;
    const std::size_t line_values = by_col_ ? 1 : width;
    const std::size_t stride = lines * line_values;
    std::vector<Value> data;
    try {
        data.reserve(rows * cols);
        for (std::size_t s = 0; s < sequences; ++s) {
            const auto first = a.data.begin() + static_cast<std::ptrdiff_t>(s * stride);
            const auto line_at = first + static_cast<std::ptrdiff_t>(*at * line_values);
            const auto line_end = line_at + static_cast<std::ptrdiff_t>(line_values);
            data.insert(data.end(), first, line_at);
            if (line_values == 1)
                data.insert(data.end(), run_, *line_at);
            else
                for (std::size_t k = 0; k < run_; ++k) data.insert(data.end(), line_at, line_end);
            data.insert(data.end(), line_end, first + static_cast<std::ptrdiff_t>(stride));
        }
    } catch (const std::bad_alloc&) {
        return ErrorKind::Num;
    }
    return make_array(rows, cols, std::move(data));
}

}  // namespace calvix::functions
