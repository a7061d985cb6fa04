// functions/lookup/mode_lookups.cpp — XLOOKUP and XMATCH, the lookups driven
// by a match mode and a search mode (find_by_modes).
#include <optional>

#include "functions/lookup/lookup_args.h"
#include "functions/lookup/lookup_functions.h"
#include "functions/lookup/lookup_matching.h"
#include "functions/lookup/table_slices.h"

namespace calvix::functions {

namespace {

// An optional whole-number mode at `pos`: `fallback` when absent or left
// empty, else arg_int.
std::expected<std::int64_t, ErrorKind> mode_arg(Args args, std::size_t pos, std::int64_t fallback) {
    if (arg_omitted(args, pos)) return fallback;
    return arg_int(args, pos);
}

// The search of both functions over the candidates, with the modes read at
// `modes_at` and `modes_at` + 1.
std::expected<LookupOutcome, ErrorKind> search_by_modes(Args args, const Value& value,
                                                        const std::vector<Value>& keys,
                                                        std::size_t modes_at) {
    const auto match_mode = mode_arg(args, modes_at, 0);
    if (!match_mode) return std::unexpected(match_mode.error());
    const auto search_mode = mode_arg(args, modes_at + 1, 1);
    if (!search_mode) return std::unexpected(search_mode.error());
    return find_by_modes(value, keys, *match_mode, *search_mode);
}

// Which way the return array is read: by rows (a vertical lookup array) or
// by columns; none when the shapes do not fit together.
std::optional<bool> xlookup_vertical(const ArrayView& lookup, const ArrayView& back) {
    if (lookup.rows() > 1) {
        if (back.rows() != lookup.rows()) return std::nullopt;
        return true;
    }
    if (lookup.cols() > 1) {
        if (back.cols() != lookup.cols()) return std::nullopt;
        return false;
    }
    if (back.rows() == 1) return true;
    if (back.cols() == 1) return false;
    return std::nullopt;
}

FnResult xlookup(Args args) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto lookup = table_arg(args, 1);
    if (!lookup) return lookup.error();
    const auto back = table_arg(args, 2);
    if (!back) return back.error();
    if (lookup->rows() > 1 && lookup->cols() > 1) return ErrorKind::Value;
    const std::optional<bool> vertical = xlookup_vertical(*lookup, *back);
    if (!vertical) return ErrorKind::Value;

    const auto outcome = search_by_modes(args, *value, array_elements(lookup->array()), 4);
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
    std::vector<Value> line =
        *vertical ? array_row_values(r, m, 0, r.cols) : array_column_values(r, m, 0, r.rows);
    if (line.size() == 1) return blank_as_zero(std::move(line.front()));
    // Blank cells inside a returned row or column stay blank.
    const std::size_t count = line.size();
    return *vertical ? make_array(1, count, std::move(line))
                     : make_array(count, 1, std::move(line));
}

FnResult xmatch(Args args) {
    const auto value = lookup_value_arg(args, 0);
    if (!value) return value.error();
    const auto lookup = table_arg(args, 1);
    if (!lookup) return lookup.error();
    if (lookup->rows() > 1 && lookup->cols() > 1) return ErrorKind::Value;
    const auto outcome = search_by_modes(args, *value, array_elements(lookup->array()), 2);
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

Value fn_xlookup(Args args, EvalContext&) {
    return finish_result(xlookup(args));
}

Value fn_xmatch(Args args, EvalContext&) {
    return finish_result(xmatch(args));
}

}  // namespace calvix::functions
