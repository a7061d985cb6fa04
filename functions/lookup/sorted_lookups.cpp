// functions/lookup/sorted_lookups.cpp — VLOOKUP, HLOOKUP, LOOKUP and MATCH:
// the lookups whose approximate form is find_sorted and whose exact form is
// find_exact.
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "functions/criteria/wildcard.h"
#include "functions/lookup/exact_index.h"
#include "functions/lookup/lookup_args.h"
#include "functions/lookup/lookup_functions.h"
#include "functions/lookup/lookup_matching.h"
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
    const double offset = std::trunc(*index) - 1;
    const std::size_t extent = vertical ? table->cols() : table->rows();
    if (offset >= static_cast<double>(extent)) return ErrorKind::Ref;
    const auto idx = static_cast<std::size_t>(offset);

    const Array& a = table->array();
    std::optional<std::size_t> found;
    if (const auto shared =
            approximate ? std::nullopt : shared_exact(context, a, vertical, *value)) {
        found = *shared;
    } else {
        const std::vector<Value> keys =
            vertical ? array_column_values(a, 0, 0, a.rows) : array_row_values(a, 0, 0, a.cols);
        found = approximate ? find_sorted(*value, keys, false) : find_exact(*value, keys);
    }
    if (!found) return ErrorKind::NA;
    return blank_as_zero(vertical ? a.at(*found, idx) : a.at(idx, *found));
}

Value fn_vlookup(Args args, EvalContext& context) {
    return finish_result(table_lookup(args, true, &context));
}

Value fn_hlookup(Args args, EvalContext& context) {
    return finish_result(table_lookup(args, false, &context));
}

namespace {

// The stored elements of line `index` of an array (a column when `down`)
// and the length of the line in the whole the array stands for; the
// elements past the stored ones hold the array's rest.
struct Line {
    std::vector<Value> stored;
    std::size_t total = 0;
};

Line array_line(const Array& a, bool down, std::size_t index) {
    Line line;
    line.total = down ? a.full_rows() : a.full_cols();
    const std::size_t stored = down ? a.rows : a.cols;
    line.stored.reserve(stored);
    for (std::size_t i = 0; i < stored; ++i)
        line.stored.push_back(down ? a.element(i, index) : a.element(index, i));
    return line;
}

// LOOKUP(value, array): keys down the first column and the result from the
// last column when the array is at least as tall as wide; otherwise keys
// along the first row and the result from the last row. The array's whole
// shape decides, a range read short of its blank end included.
FnResult lookup_in_array(const Value& value, const Array& a) {
    const std::size_t rows = a.full_rows();
    const std::size_t cols = a.full_cols();
    const bool down = cols <= rows;
    const Line keys = array_line(a, down, 0);
    const auto m = find_sorted(value, keys.stored, keys.total, a.rest, false);
    if (!m) return ErrorKind::NA;
    return blank_as_zero(down ? a.element(*m, cols - 1) : a.element(rows - 1, *m));
}

bool is_vector(const Array& a) noexcept {
    return a.full_rows() == 1 || a.full_cols() == 1;
}

// LOOKUP(value, lookup_vector, result_vector).
FnResult lookup_in_vectors(const Value& value, const Array& keys_from, Args args) {
    std::optional<ArrayElements> line;
    Line keys;
    std::span<const Value> stored;
    if (is_vector(keys_from) && !keys_from.has_rest()) {
        stored = line.emplace(keys_from).span();
        keys.total = stored.size();
    } else {
        keys = array_line(keys_from, keys_from.full_cols() == 1 || !is_vector(keys_from), 0);
        stored = keys.stored;
    }
    const auto m = find_sorted(value, stored, keys.total, keys_from.rest, false);
    if (!m) return ErrorKind::NA;
    // The result vector is read only once a key matched.
    const auto results = table_arg(args, 2);
    if (!results) return results.error();
    const Array& r = results->array();
    if (is_vector(r)) {
        if (*m >= r.full_rows() * r.full_cols()) return ErrorKind::NA;
        return blank_as_zero(r.element(*m / r.full_cols(), *m % r.full_cols()));
    }
    if (r.full_rows() < keys.total || *m >= r.full_rows()) return ErrorKind::NA;
    return blank_as_zero(r.element(*m, 0));
}

FnResult lookup_form(Args args) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto table = table_arg(args, 1);
    if (!table) return table.error();
    if (args.size() < 3) return lookup_in_array(*value, table->array());
    return lookup_in_vectors(*value, table->array(), args);
}

FnResult match(Args args, EvalContext* context) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto table = table_arg(args, 1);
    if (!table) return table.error();
    if (table->rows() > 1 && table->cols() > 1) return ErrorKind::NA;
    double match_type = 1;
    if (args.size() >= 3) {
        const auto read = args[2].value.to_scalar().to_number(false);
        if (!read) return read.error();
        match_type = *read;
    }
    if (match_type == 0) {
        const Array& a = table->array();
        if (const auto shared = shared_exact(context, a, a.cols == 1, *value)) {
            if (!*shared) return ErrorKind::NA;
            return static_cast<double>(**shared + 1);
        }
    }
    const ArrayElements keys(table->array());
    // Any positive match_type searches ascending, any negative descending;
    // the value is not truncated.
    const auto found = match_type > 0   ? find_sorted(*value, keys, false)
                       : match_type < 0 ? find_sorted(*value, keys, true)
                                        : find_exact(*value, keys);
    if (!found) return ErrorKind::NA;
    return static_cast<double>(*found + 1);
}

}  // namespace

Value fn_lookup(Args args, EvalContext&) {
    return finish_result(lookup_form(args));
}

Value fn_match(Args args, EvalContext& context) {
    return finish_result(match(args, &context));
}

}  // namespace calvix::functions
