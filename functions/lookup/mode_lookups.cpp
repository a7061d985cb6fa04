// functions/lookup/mode_lookups.cpp — XLOOKUP and XMATCH, the lookups driven
// by a match mode and a search mode (find_by_modes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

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

// An optional whole-number mode at `pos`: `fallback` when absent or left
// empty, else arg_int.
[[nodiscard]] calvix::Expected<std::int64_t, ErrorKind> mode_arg(Args args, std::size_t pos,
                                                                 std::int64_t fallback) {
    if (arg_omitted(args, pos)) return fallback;
    return arg_int(args, pos);
}

// The linear search's first step (the first equal candidate in scan order)
// through the pass's shared index of the vector: outer none when the index
// cannot give the whole answer (no index, a pattern, a mode that goes on to
// the next smaller or larger value when nothing is equal).
std::optional<LookupOutcome> shared_linear(EvalContext* context, const Value& value,
                                           const Array& vector, std::int64_t match_mode,
                                           std::int64_t search_mode) {
    if (search_mode != 1 && search_mode != -1) return std::nullopt;
    if (match_mode < -1 || match_mode > 2) return std::nullopt;
    if (match_mode == 2 && value.is_text() && has_wildcards(value.as_text())) return std::nullopt;
    const auto found =
        shared_exact_find(context, vector, vector.cols == 1, 0, value, search_mode == -1);
    if (!found) return std::nullopt;
    if (*found) return LookupOutcome::found(**found);
    if (match_mode == 0 || match_mode == 2) return LookupOutcome::not_found();
    return std::nullopt;
}

// The whole range the lookup vector (argument 1) was read from when the read
// was cut short (EvalContext::range_extent): its rows and columns, else the
// vector's own.
std::pair<std::uint64_t, std::uint64_t> whole_extent(EvalContext* context, const Array& vector) {
    if (vector.has_rest()) return {vector.full_rows(), vector.full_cols()};
    if (context != nullptr)
        if (const auto extent = context->range_extent(1)) return *extent;
    return {vector.rows, vector.cols};
}

// The length of the lookup vector's line in that whole range.
std::size_t whole_length(EvalContext* context, const Array& vector) {
    const auto [rows, cols] = whole_extent(context, vector);
    return static_cast<std::size_t>(cols == 1 ? rows : cols);
}

// The search over a lookup vector that stands for a longer one: a linear
// search meets its rest once (functions/lookup/rest_vector.h); a binary one
// probes the whole line written out.
[[nodiscard]] calvix::Expected<LookupOutcome, ErrorKind> search_rest(const Value& value,
                                                                     const Array& vector,
                                                                     std::int64_t match_mode,
                                                                     std::int64_t search_mode) {
    const bool binary = search_mode == 2 || search_mode == -2;
    if (const std::optional<RestVector> line =
            binary ? std::nullopt : rest_vector(vector, vector.full_cols() == 1, 0)) {
        LookupOutcome outcome = find_by_modes(value, line->compact, match_mode, search_mode);
        if (outcome.kind == LookupOutcome::Kind::Found)
            outcome.position = line->whole_position(outcome.position, search_mode == -1);
        return outcome;
    }
    const std::optional<Array> written = vector.whole(kMaxStoredWholeCells);
    if (!written) return std::unexpected(ErrorKind::Num);
    const ArrayElements candidates(*written);
    return find_by_modes(value, candidates, match_mode, search_mode);
}

// The search of both functions over the lookup vector, with the modes read
// at `modes_at` and `modes_at` + 1.
[[nodiscard]] calvix::Expected<LookupOutcome, ErrorKind> search_by_modes(Args args,
                                                                         const Value& value,
                                                                         const Array& vector,
                                                                         std::size_t modes_at,
                                                                         EvalContext* context) {
    const auto match_mode = mode_arg(args, modes_at, 0);
    if (!match_mode) return std::unexpected(match_mode.error());
    const auto search_mode = mode_arg(args, modes_at + 1, 1);
    if (!search_mode) return std::unexpected(search_mode.error());
    if (vector.has_rest()) return search_rest(value, vector, *match_mode, *search_mode);
    if (const auto shared = shared_linear(context, value, vector, *match_mode, *search_mode))
        return *shared;
    const ArrayElements candidates(vector);
    const std::size_t length = std::max(candidates.span().size(), whole_length(context, vector));
    return find_by_modes(value, candidates, *match_mode, *search_mode, length);
}

// The rows and columns of an argument as the lookups compare them: the
// whole an array stands for, or the range a cut read came from when
// `whole`; else as it is stored.
struct Dims {
    std::size_t rows = 1;
    std::size_t cols = 1;
};

Dims lookup_dims(EvalContext* context, std::size_t arg, const Array& a, bool whole) {
    if (a.has_rest()) return {a.full_rows(), a.full_cols()};
    Dims dims{a.rows, a.cols};
    if (whole && context != nullptr)
        if (const auto extent = context->range_extent(arg)) {
            dims.rows = std::max<std::size_t>(dims.rows, extent->first);
            dims.cols = std::max<std::size_t>(dims.cols, extent->second);
        }
    return dims;
}

// Which way the return array is read: by rows (a vertical lookup array) or
// by columns; none when the shapes do not fit together.
std::optional<bool> xlookup_vertical(const Dims& lookup, const Dims& back) {
    if (lookup.rows > 1) {
        if (back.rows != lookup.rows) return std::nullopt;
        return true;
    }
    if (lookup.cols > 1) {
        if (back.cols != lookup.cols) return std::nullopt;
        return false;
    }
    if (back.rows == 1) return true;
    if (back.cols == 1) return false;
    return std::nullopt;
}

FnResult xlookup(Args args, EvalContext* context) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto lookup = table_arg(args, 1);
    if (!lookup) return lookup.error();
    const auto back = table_arg(args, 2);
    if (!back) return back.error();
    // Beside an array that stands for a larger one the arrays compare as
    // the wholes they stand for, ranges as they were before a cut read.
    const bool whole = lookup->array().has_rest() || back->array().has_rest();
    const Dims lookup_whole = lookup_dims(context, 1, lookup->array(), whole);
    const Dims back_whole = lookup_dims(context, 2, back->array(), whole);
    if (lookup_whole.rows > 1 && lookup_whole.cols > 1) return ErrorKind::Value;
    const std::optional<bool> vertical = xlookup_vertical(lookup_whole, back_whole);
    if (!vertical) return ErrorKind::Value;

    const auto outcome = search_by_modes(args, *value, lookup->array(), 4, context);
    if (!outcome) return outcome.error();
    switch (outcome->kind) {
        case LookupOutcome::Kind::Failed:
            return outcome->error;
        case LookupOutcome::Kind::NotFound:
            if (!arg_omitted(args, 3)) return args[3].value;
            return ErrorKind::NA;
        case LookupOutcome::Kind::Found:
            break;
    }
    const Array& r = back->array();
    const std::size_t m = outcome->position;
    std::vector<Value> line = *vertical ? whole_row_values(r, m, back_whole.cols)
                                        : whole_column_values(r, m, back_whole.rows);
    if (line.size() == 1) return blank_as_zero(std::move(line.front()));
    // Blank cells inside a returned row or column stay blank.
    const std::size_t count = line.size();
    return *vertical ? make_array(1, count, std::move(line))
                     : make_array(count, 1, std::move(line));
}

FnResult xmatch(Args args, EvalContext* context) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto lookup = table_arg(args, 1);
    if (!lookup) return lookup.error();
    // The whole range decides, a read cut short of its blank end included.
    const auto [rows, cols] = whole_extent(context, lookup->array());
    if (rows > 1 && cols > 1) return ErrorKind::Value;
    const auto outcome = search_by_modes(args, *value, lookup->array(), 2, context);
    if (!outcome) return outcome.error();
    switch (outcome->kind) {
        case LookupOutcome::Kind::Failed:
            return outcome->error;
        case LookupOutcome::Kind::NotFound:
            return ErrorKind::NA;
        case LookupOutcome::Kind::Found:
            break;
    }
    return static_cast<double>(outcome->position + 1);
}

}  // namespace

Value fn_xlookup(Args args, EvalContext& context) {
    return finish_result(xlookup(args, &context));
}

Value fn_xmatch(Args args, EvalContext& context) {
    return finish_result(xmatch(args, &context));
}

}  // namespace calvix::functions
