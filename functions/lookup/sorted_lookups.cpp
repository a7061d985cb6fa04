// functions/lookup/sorted_lookups.cpp — VLOOKUP, HLOOKUP, LOOKUP and MATCH:
// the lookups whose approximate form is find_sorted and whose exact form is
// find_exact.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "functions/criteria/wildcard.h"
#include "functions/limits.h"
#include "functions/lookup/exact_index.h"
#include "functions/lookup/lookup_args.h"
#include "functions/lookup/lookup_functions.h"
#include "functions/lookup/lookup_matching.h"
#include "functions/lookup/rest_vector.h"
#include "functions/lookup/table_slices.h"

namespace calvix::functions {

namespace {

// find_exact along the first column (or row) of a table through the pass's
// shared index: outer none when there is none or the value is a pattern.
std::optional<std::optional<std::size_t>> shared_exact(EvalContext* context, const Array& a,
                                                       bool by_column, const Value& value) {
    if (value.is_text() && has_wildcards(value.as_text())) return std::nullopt;
    return shared_exact_find(context, a, by_column, 0, value, false);
}

// A table's rows and columns as the whole it stands for: an array's own
// with its rest, or the whole range it was read from when the evaluator
// cut the read short (EvalContext::range_extent; every cell past the
// stored block is blank).
struct WholeShape {
    std::size_t rows;
    std::size_t cols;
};

WholeShape whole_shape(EvalContext* context, std::size_t arg, const Array& a) {
    WholeShape shape{a.full_rows(), a.full_cols()};
    if (context == nullptr || a.has_rest()) return shape;
    if (const auto extent = context->range_extent(arg)) {
        shape.rows = std::max<std::size_t>(shape.rows, extent->first);
        shape.cols = std::max<std::size_t>(shape.cols, extent->second);
    }
    return shape;
}

// MATCH over a vector that stands for a longer one: the sorted searches
// probe the whole line, the exact one meets the rest once after the stored
// elements.
std::optional<std::size_t> match_in_rest(const Value& value, const RestVector& line,
                                         double match_type) {
    if (match_type > 0) return find_sorted(value, line.stored(), line.total, line.rest(), false);
    if (match_type < 0) return find_sorted(value, line.stored(), line.total, line.rest(), true);
    const std::optional<std::size_t> at = find_exact(value, line.compact);
    if (!at) return std::nullopt;
    return line.whole_position(*at, false);
}

}  // namespace

FnResult table_lookup(Args args, bool vertical, EvalContext* context) {
    const std::size_t n = args.size();
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto table = table_arg(args, 1);
    if (!table) return table.error();
    const auto index = arg_number(args, 2);
    if (!index) return index.error();
    if (std::isnan(*index) || *index < 1) return ErrorKind::Value;
    bool approximate = true;
    if (n >= 4) {
        const auto flag = args[3].value.to_scalar().to_bool();
        if (!flag) return flag.error();
        approximate = *flag;
    }
    // The index counts columns (VLOOKUP) or rows (HLOOKUP) from 1; the check
    // against the table's extent comes before any search.
    // A table that stands for a larger one counts the columns (rows) of
    // that one.
    const Array& a = table->array();
    const double offset = std::trunc(*index) - 1;
    const std::size_t extent = vertical ? (a.has_rest() ? a.full_cols() : table->cols())
                                        : (a.has_rest() ? a.full_rows() : table->rows());
    if (offset >= static_cast<double>(extent)) return ErrorKind::Ref;
    const auto idx = static_cast<std::size_t>(offset);

    std::optional<std::size_t> found;
    if (const std::optional<RestVector> keys =
            a.has_rest() ? rest_vector(a, vertical, 0) : std::nullopt) {
        found = match_in_rest(*value, *keys, approximate ? 1 : 0);
    } else if (const auto shared = approximate || a.has_rest()
                                       ? std::nullopt
                                       : shared_exact(context, a, vertical, *value)) {
        found = *shared;
    } else {
        const std::vector<Value> keys =
            vertical ? array_column_values(a, 0, 0, a.rows) : array_row_values(a, 0, 0, a.cols);
        // The sorted search probes the whole line, blanks past a cut read
        // included, as it would over the whole range.
        const WholeShape whole = whole_shape(context, 1, a);
        found = approximate
                    ? find_sorted(*value, keys, vertical ? whole.rows : whole.cols, Value(), false)
                    : find_exact(*value, keys);
    }
    if (!found) return ErrorKind::NA;
    return blank_as_zero(vertical ? a.element(*found, idx) : a.element(idx, *found));
}

Value fn_vlookup(Args args, EvalContext& context) {
    return finish_result(table_lookup(args, true, &context));
}

Value fn_hlookup(Args args, EvalContext& context) {
    return finish_result(table_lookup(args, false, &context));
}

namespace {

// The stored elements of line `index` of an array (a column when `down`)
// and the length of the line in `whole`; the elements past the stored ones
// hold the array's rest (blank past a cut read).
struct Line {
    std::vector<Value> stored;
    std::size_t total = 0;
};

Line array_line(const Array& a, const WholeShape& whole, bool down, std::size_t index) {
    Line line;
    line.total = down ? whole.rows : whole.cols;
    const std::size_t stored = down ? a.rows : a.cols;
    line.stored.reserve(stored);
    for (std::size_t i = 0; i < stored; ++i)
        line.stored.push_back(down ? a.element(i, index) : a.element(index, i));
    return line;
}

// LOOKUP(value, array): keys down the first column and the result from the
// last column when the array is at least as tall as wide; otherwise keys
// along the first row and the result from the last row. The whole shape
// decides, a range read short of its blank end included.
FnResult lookup_in_array(const Value& value, const Array& a, const WholeShape& whole) {
    const bool down = whole.cols <= whole.rows;
    const Line keys = array_line(a, whole, down, 0);
    const auto m = find_sorted(value, keys.stored, keys.total, a.rest(), false);
    if (!m) return ErrorKind::NA;
    return blank_as_zero(down ? a.element(*m, whole.cols - 1) : a.element(whole.rows - 1, *m));
}

bool is_vector(const WholeShape& whole) noexcept {
    return whole.rows == 1 || whole.cols == 1;
}

// LOOKUP(value, lookup_vector, result_vector).
FnResult lookup_in_vectors(const Value& value, const Array& keys_from, const WholeShape& whole,
                           Args args, EvalContext* context) {
    std::optional<ArrayElements> line;
    Line keys;
    std::span<const Value> stored;
    // A vector read as it stands is searched in place, however long the
    // line it was cut from.
    const bool down = whole.cols == 1;
    if (is_vector(whole) && !keys_from.has_rest() &&
        (down ? keys_from.cols : keys_from.rows) == 1) {
        stored = line.emplace(keys_from).span();
        keys.total = down ? whole.rows : whole.cols;
    } else {
        keys = array_line(keys_from, whole, whole.cols == 1 || !is_vector(whole), 0);
        stored = keys.stored;
    }
    const auto m = find_sorted(value, stored, keys.total, keys_from.rest(), false);
    if (!m) return ErrorKind::NA;
    // The result vector is read only once a key matched.
    const auto results = table_arg(args, 2);
    if (!results) return results.error();
    const Array& r = results->array();
    const WholeShape out = whole_shape(context, 2, r);
    if (is_vector(out)) {
        if (*m >= out.rows * out.cols) return ErrorKind::NA;
        return blank_as_zero(r.element(*m / out.cols, *m % out.cols));
    }
    if (out.rows < keys.total || *m >= out.rows) return ErrorKind::NA;
    return blank_as_zero(r.element(*m, 0));
}

FnResult lookup_form(Args args, EvalContext* context) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto table = table_arg(args, 1);
    if (!table) return table.error();
    const Array& a = table->array();
    const WholeShape whole = whole_shape(context, 1, a);
    if (args.size() < 3) return lookup_in_array(*value, a, whole);
    return lookup_in_vectors(*value, a, whole, args, context);
}

// MATCH over a vector that stores every element of its line.
FnResult match_stored(const Value& value, const Array& a, const WholeShape& whole,
                      double match_type, EvalContext* context) {
    if (match_type == 0) {
        if (const auto shared = shared_exact(context, a, a.cols == 1, value)) {
            if (!*shared) return ErrorKind::NA;
            return static_cast<double>(**shared + 1);
        }
    }
    const ArrayElements keys(a);
    // Any positive match_type searches ascending, any negative descending,
    // over the whole line; the value is not truncated.
    const std::size_t total = whole.cols == 1 ? whole.rows : whole.cols;
    const auto found = match_type > 0   ? find_sorted(value, keys, total, Value(), false)
                       : match_type < 0 ? find_sorted(value, keys, total, Value(), true)
                                        : find_exact(value, keys);
    if (!found) return ErrorKind::NA;
    return static_cast<double>(*found + 1);
}

FnResult match(Args args, EvalContext* context) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto table = table_arg(args, 1);
    if (!table) return table.error();
    // The whole range decides, a read cut short of its blank end included.
    const WholeShape whole = whole_shape(context, 1, table->array());
    if (whole.rows > 1 && whole.cols > 1) return ErrorKind::NA;
    double match_type = 1;
    if (args.size() >= 3) {
        const auto read = args[2].value.to_scalar().to_number(false);
        if (!read) return read.error();
        match_type = *read;
    }
    const Array& a = table->array();
    if (!a.has_rest()) return match_stored(*value, a, whole, match_type, context);
    if (const std::optional<RestVector> line = rest_vector(a, whole.cols == 1, 0)) {
        const std::optional<std::size_t> found = match_in_rest(*value, *line, match_type);
        if (!found) return ErrorKind::NA;
        return static_cast<double>(*found + 1);
    }
    const std::optional<Array> written = a.whole(kMaxStoredWholeCells);
    if (!written) return ErrorKind::Num;
    return match_stored(*value, *written, whole, match_type, context);
}

}  // namespace

Value fn_lookup(Args args, EvalContext& context) {
    return finish_result(lookup_form(args, &context));
}

Value fn_match(Args args, EvalContext& context) {
    return finish_result(match(args, &context));
}

}  // namespace calvix::functions
