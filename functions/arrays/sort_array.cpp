// functions/arrays/sort_array.cpp — SORT and SORTBY.
#include "functions/arrays/sort_array.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "functions/arrays/int_list.h"
#include "functions/arrays/rest_lines.h"
#include "functions/arrays/sort_args.h"
#include "functions/arrays/sort_key.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

// The working array of a sort: the argument itself, or its transpose when
// columns are sorted (held here so the argument can stay lent).
class SortedLines {
  public:
    SortedLines(const Array& source, bool by_col) : by_col_(by_col) {
        if (by_col) transposed_ = source.transpose();
        lines_ = by_col ? &transposed_ : &source;
    }
    SortedLines(const SortedLines&) = delete;
    SortedLines& operator=(const SortedLines&) = delete;
    const Array& lines() const noexcept { return *lines_; }

    // The lines in `order`, turned back when columns were sorted.
    FnResult reordered(const std::vector<std::uint32_t>& order) const {
        const Array& w = *lines_;
        std::vector<Value> data;
        data.reserve(w.rows * w.cols);
        for (std::uint32_t i : order) {
            const std::span<const Value> line = array_row(w, i);
            data.insert(data.end(), line.begin(), line.end());
        }
        if (!by_col_) return make_array(w.rows, w.cols, std::move(data));
        std::optional<Array> sorted = Array::from_vec(w.rows, w.cols, std::move(data));
        if (!sorted) return ErrorKind::Calc;
        return Value::from_array(sorted->transpose());
    }

  private:
    bool by_col_;
    Array transposed_;
    const Array* lines_;
};

// sort_index or sort_order: [1] when omitted.
[[nodiscard]] calvix::Expected<std::vector<std::int64_t>, ErrorKind> list_or_one(Args args,
                                                                                 std::size_t pos) {
    if (arg_omitted(args, pos)) return std::vector<std::int64_t>{1};
    return arg_int_list(args[pos].value);
}

// Where the line of rest of a compact sort went in `order`.
std::optional<std::size_t> rest_place(const RestLineArgs& rest,
                                      const std::vector<std::uint32_t>& order) {
    if (!rest.compact()) return std::nullopt;
    const auto found = std::find(order.begin(), order.end(), rest.rest_line());
    return static_cast<std::size_t>(found - order.begin());
}

// The sort over the compact lines of a whole column or row, made whole.
FnResult sorted_lines(const RestLineArgs& rest, const SortedLines& lines,
                      std::span<const KeyColumn> keys) {
    const std::vector<std::uint32_t> order = stable_sorted_records(lines.lines().rows, keys);
    return rest.expand(lines.reordered(order), rest_place(rest, order));
}

constexpr std::size_t kSortedArray[] = {0};

FnResult sort_array(Args given) {
    // The direction only decides how a whole column or row is compacted; the
    // option is read again below in its turn.
    const RestLineArgs rest(given, kSortedArray, logical_option(given, 3).value_or(false));
    const Args args = rest.args();
    const calvix::Expected<ArrayView, ErrorKind> array = working_array(args, 0);
    if (!array) return array.error();
    const calvix::Expected<bool, ErrorKind> by_col = logical_option(args, 3);
    if (!by_col) return by_col.error();
    const calvix::Expected<std::vector<std::int64_t>, ErrorKind> indexes = list_or_one(args, 1);
    if (!indexes) return indexes.error();
    const calvix::Expected<std::vector<std::int64_t>, ErrorKind> orders = list_or_one(args, 2);
    if (!orders) return orders.error();
    // The result has the argument's shape: refuse an oversized one before
    // copying anything.
    if (!result_cells(*by_col ? array->rows() : rest.whole_lines(array->rows()),
                      *by_col ? rest.whole_lines(array->cols()) : array->cols()))
        return ErrorKind::Num;

    const SortedLines lines(array->array(), *by_col);
    const Array& w = lines.lines();
    const auto width = static_cast<std::int64_t>(w.cols);
    for (std::int64_t index : *indexes)
        if (index < 1 || index > width) return ErrorKind::Value;
    for (std::int64_t order : *orders)
        if (order != 1 && order != -1) return ErrorKind::Value;
    if (orders->size() != 1 && orders->size() != indexes->size()) return ErrorKind::Value;

    // A column listed again decides nothing: wherever it is reached, its
    // first listing has already found the two keys equal.
    std::vector<KeyColumn> keys;
    std::vector<std::uint8_t> listed(w.cols, 0);
    for (std::size_t k = 0; k < indexes->size(); ++k) {
        const auto column = static_cast<std::size_t>((*indexes)[k] - 1);
        if (listed[column] != 0) continue;
        listed[column] = 1;
        const std::int64_t order = orders->size() == 1 ? orders->front() : (*orders)[k];
        keys.push_back(KeyColumn{w.data.data() + column, w.cols, w.rows,
                                 static_cast<SortOrder>(order), Value()});
    }
    return sorted_lines(rest, lines, keys);
}

struct ByArray {
    ArrayView values;
    SortOrder order;
};

// The order after a by_array: 1 when absent or omitted, else 1 or -1 after
// truncation.
[[nodiscard]] calvix::Expected<SortOrder, ErrorKind> by_order(Args args, std::size_t pos) {
    if (arg_omitted(args, pos)) return SortOrder{1};
    const calvix::Expected<double, ErrorKind> x = arg_number(args, pos);
    if (!x) return std::unexpected(x.error());
    const double t = std::trunc(*x);
    if (t != 1.0 && t != -1.0) return std::unexpected(ErrorKind::Value);
    return static_cast<SortOrder>(t);
}

// The positions of SORTBY's array and by_arrays among `count` arguments.
std::vector<std::size_t> sortby_line_positions(std::size_t count) {
    std::vector<std::size_t> positions{0};
    for (std::size_t pos = 1; pos < count; pos += 2) positions.push_back(pos);
    return positions;
}

FnResult sort_by(Args given) {
    if (given.size() < 2) return ErrorKind::Value;
    const std::vector<std::size_t> positions = sortby_line_positions(given.size());
    const RestLineArgs rest(given, positions, rest_by_col(given[0].value).value_or(false));
    const Args args = rest.args();
    const calvix::Expected<ArrayView, ErrorKind> array = working_array(args, 0);
    if (!array) return array.error();
    std::vector<ByArray> by;
    for (std::size_t pos = 1; pos < args.size(); pos += 2) {
        calvix::Expected<ArrayView, ErrorKind> values = working_array(args, pos);
        if (!values) return values.error();
        const calvix::Expected<SortOrder, ErrorKind> order = by_order(args, pos + 1);
        if (!order) return order.error();
        by.push_back(ByArray{std::move(*values), *order});
    }

    const std::size_t rows = array->rows();
    const std::size_t cols = array->cols();
    const std::size_t r = by.front().values.rows();
    const std::size_t c = by.front().values.cols();
    bool by_col = false;
    std::size_t want_rows = rows;
    std::size_t want_cols = 1;
    if (c == 1 && r == rows) {
        // rows sorted by columns as tall as the array
    } else if (c == 1 && r == 1 && cols == 1) {
        by_col = true;
        want_rows = 1;
    } else if (c != 1 && r == 1 && c == cols) {
        by_col = true;
        want_rows = 1;
        want_cols = cols;
    } else {
        return ErrorKind::Value;
    }
    for (const ByArray& b : by)
        if (b.values.rows() != want_rows || b.values.cols() != want_cols) return ErrorKind::Value;
    if (!result_cells(by_col ? rows : rest.whole_lines(rows),
                      by_col ? rest.whole_lines(cols) : cols))
        return ErrorKind::Num;

    const SortedLines lines(array->array(), by_col);
    std::vector<KeyColumn> keys;
    keys.reserve(by.size());
    for (const ByArray& b : by) {
        const std::vector<Value>& data = b.values.array().data;
        keys.push_back(KeyColumn{data.data(), 1, data.size(), b.order, Value()});
    }
    return sorted_lines(rest, lines, keys);
}

}  // namespace

Value fn_sort(Args args, EvalContext&) {
    return finish_result(sort_array(args));
}

Value fn_sortby(Args args, EvalContext&) {
    return finish_result(sort_by(args));
}

}  // namespace calvix::functions
