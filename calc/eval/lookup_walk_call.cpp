// calc/eval/lookup_walk_call.cpp — the exact lookups over stored cells.
#include "calc/eval/lookup_walk_call.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "calc/eval/call_context.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/joint_cut.h"
#include "calc/eval/stored_area.h"
#include "calc/eval/whole_read.h"
#include "core/small_vector.h"
#include "functions/args.h"
#include "functions/call.h"
#include "functions/criteria/wildcard.h"
#include "functions/lookup/lookup_args.h"
#include "functions/results.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// A mode given as a plain whole number, or `fallback` when omitted; none
// for anything else (the implementation reads it then).
std::optional<double> plain_mode(const std::vector<CallArg>& args, std::size_t pos,
                                 double fallback) {
    if (functions::arg_omitted(args, pos)) return fallback;
    const Value& v = args[pos].value;
    if (!v.is_number() || v.as_number() != std::trunc(v.as_number())) return std::nullopt;
    return v.as_number();
}

// An exact search the walk makes: the line of keys it reads, how it
// compares, which way it goes and what it answers.
struct Search {
    enum class Answer : std::uint8_t { Position, CellAcross, CellDown };
    bool down = true;  // keys down a column, else along a row
    bool wildcards = false;
    bool backward = false;
    Answer answer = Answer::Position;
    std::uint32_t step = 0;  // the result's offset across the table
};

// The search the call makes over `table`, when it is one the walk makes:
// the value a number, text or logical, the modes exact ones, the table of
// the shape the implementation searches without an error.
std::optional<Search> exact_search(functions::LookupWalk walk, const std::vector<CallArg>& args,
                                   const Area& table) {
    const Value& wanted = args[0].value;
    if (!wanted.is_number() && !wanted.is_text() && !wanted.is_bool()) return std::nullopt;
    const bool pattern = wanted.is_text() && functions::has_wildcards(wanted.as_text());
    const bool line = table.rows() == 1 || table.cols() == 1;
    Search search;
    search.down = table.cols() == 1;
    switch (walk) {
        case functions::LookupWalk::Match: {
            if (!line || args.size() != 3) return std::nullopt;
            const Value& type = args[2].value;
            if (!type.is_number() || type.as_number() != 0) return std::nullopt;
            search.wildcards = pattern;
            return search;
        }
        case functions::LookupWalk::XMatch: {
            if (!line) return std::nullopt;
            const std::optional<double> match_mode = plain_mode(args, 2, 0);
            const std::optional<double> search_mode = plain_mode(args, 3, 1);
            if (!match_mode || !search_mode || (*match_mode != 0 && *match_mode != 2) ||
                (*search_mode != 1 && *search_mode != -1))
                return std::nullopt;
            search.wildcards = *match_mode == 2 && pattern;
            search.backward = *search_mode == -1;
            return search;
        }
        case functions::LookupWalk::Vertical:
        case functions::LookupWalk::Horizontal: {
            const bool vertical = walk == functions::LookupWalk::Vertical;
            if (args.size() != 4) return std::nullopt;
            const Value& index = args[2].value;
            const Value& range_lookup = args[3].value;
            const bool exact = (range_lookup.is_bool() && !range_lookup.as_bool()) ||
                               (range_lookup.is_number() && range_lookup.as_number() == 0);
            if (!exact || !index.is_number() || !(index.as_number() >= 1)) return std::nullopt;
            const double offset = std::trunc(index.as_number()) - 1;
            const std::uint64_t extent = vertical ? table.cols() : table.rows();
            if (offset >= static_cast<double>(extent)) return std::nullopt;  // #REF! there
            search.down = vertical;
            search.wildcards = pattern;
            search.answer = vertical ? Search::Answer::CellAcross : Search::Answer::CellDown;
            search.step = static_cast<std::uint32_t>(offset);
            return search;
        }
        case functions::LookupWalk::Lookup:
        case functions::LookupWalk::None:
            break;
    }
    return std::nullopt;
}

// The table cut to the sheet's used range along the search's direction;
// none when no row (column) of it is used.
std::optional<Area> used_part(EvalState& ctx, const Search& search, const Area& table) {
    const std::optional<RangeRef> used = ctx.host->sheet_used_range(table.sheet);
    if (!used) return std::nullopt;
    Area part = table;
    if (search.down) {
        if (table.start_row > used->end.row) return std::nullopt;
        part.end_row = std::min(part.end_row, used->end.row);
    } else {
        if (table.start_col > used->end.col) return std::nullopt;
        part.end_col = std::min(part.end_col, used->end.col);
    }
    return part;
}

// The keys of the table the search reads: its first column (row).
Area key_line(const Area& table, const Search& search) {
    Area keys = table;
    if (search.down) {
        keys.end_col = keys.start_col;
    } else {
        keys.end_row = keys.start_row;
    }
    return keys;
}

// The 0-based position along the search of the first (backward: the last)
// stored key equal to the value, or none.
std::optional<std::size_t> find_stored(const model::Workbook& workbook, const Area& table,
                                       const Search& search, const Value& wanted) {
    const Area keys = key_line(table, search);
    const functions::LookupKey key(wanted, search.wildcards);
    std::optional<std::size_t> found;
    workbook.sheet(keys.sheet)
        .cells()
        .for_each_row_run(keys.range(), [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                if (!key.matches(run.cell(i).value)) continue;
                found = search.down ? run.row(i) - keys.start_row : run.col(i) - keys.start_col;
                if (!search.backward) return false;
            }
            return true;
        });
    return found;
}

Value search_result(const model::Workbook& workbook, const Search& search, const Area& table,
                    std::optional<std::size_t> found) {
    if (!found) return Value::error(ErrorKind::NA);
    if (search.answer == Search::Answer::Position)
        return Value::number(static_cast<double>(*found + 1));
    const auto at = static_cast<std::uint32_t>(*found);
    const bool across = search.answer == Search::Answer::CellAcross;
    // The found cell as the lookup's implementation answers with it: a
    // blank reads 0, and a stored -0 comes out as 0 like any result.
    return functions::finish_result(
        functions::blank_as_zero(workbook.sheet(table.sheet)
                                     .value_at(table.start_row + (across ? at : search.step),
                                               table.start_col + (across ? search.step : at))));
}

}  // namespace

std::optional<Value> settle_stored_table(EvalState& ctx, functions::LookupWalk walk,
                                         std::vector<CallArg>& args, const Area& table) {
    const model::Workbook& workbook = ctx.host->workbook();
    const std::optional<Search> search = exact_search(walk, args, table);
    if (!search) {
        std::optional<Value> shared = ctx.host->shared_range(table.sheet, table.range());
        args[1].value = shared ? std::move(*shared) : stored_array(workbook, table);
        return std::nullopt;
    }
    const std::optional<Area> part = used_part(ctx, *search, table);
    if (!part) return search_result(workbook, *search, table, std::nullopt);
    // Tables equal once cut, or overlapping without being equal, share the
    // index over their keys' stretch: it holds pointers to the stored keys
    // alone, where a shared array would copy every cell of the table (both
    // columns of a VLOOKUP's) and be indexed again.
    if (!search->wildcards)
        if (const auto indexed =
                ctx.host->find_in_stored_keys(part->sheet, key_line(*part, *search).range(),
                                              search->down, args[0].value, search->backward))
            return search_result(workbook, *search, *part, *indexed);
    if (std::optional<Value> shared = ctx.host->shared_range(part->sheet, part->range())) {
        args[1].value = std::move(*shared);
        return std::nullopt;
    }
    return search_result(workbook, *search, *part,
                         find_stored(workbook, *part, *search, args[0].value));
}

Operand lookup_walk_call(EvalState& ctx, const functions::FunctionEntry& fn,
                         const ArgExprs& exprs) {
    const std::uint32_t n = exprs.size();
    std::vector<CallArg> args;
    args.reserve(n);
    // A table of constants is read by nothing but this call's search, so
    // what becomes of it is decided once the other arguments are known; any
    // other table is read where it stands, as the general path reads it.
    std::optional<Area> stored;
    SmallVector<std::optional<Area>, 4> areas;  // for read_whole_where_cut_matters
    CallOperands operands(ctx, exprs, {});
    std::optional<JointCut> cut(std::in_place, ctx, operands, fn);
    for (std::uint32_t j = 0; j < n; ++j) {
        Operand& operand = operands[j];
        const bool whole = reads_whole_at(fn, j);
        if (std::optional<Area> area = range_area(operand); area && !whole) {
            areas.resize(j);
            areas.push_back(area);
        }
        if (j == 1 && fn.single_cell_flags.empty()) {
            stored = stored_area(ctx, operand);
            if (stored) {
                args.push_back(CallArg{Value(), true});
                continue;
            }
        }
        args.push_back(prepare_call_arg(ctx, std::move(operand), whole));
    }
    // Read whole beside an array that stands for a larger one, the table
    // is no longer searched where it is stored.
    if (read_whole_where_cut_matters(ctx, fn, args, areas.span())) stored.reset();
    if (std::optional<Value> table =
            blank_lookup_table(ctx, fn, args, areas.size() > 1 ? areas[1] : std::nullopt)) {
        args[1].value = std::move(*table);
        stored.reset();
    }
    // The walk searches a line: a range that is none, cut to one, is left to
    // the implementation, which sees the range's whole extent.
    const auto is_line = [](const Area& a) { return a.rows() == 1 || a.cols() == 1; };
    if (stored && areas.size() > 1 && areas[1] && !is_line(*areas[1]) && is_line(*stored)) {
        args[1].value = stored_array(ctx.host->workbook(), *stored);
        stored.reset();
    }
    cut.reset();
    if (stored) {
        if (std::optional<Value> result = settle_stored_table(ctx, fn.lookup_walk, args, *stored))
            return std::move(*result);
    }
    // A search over a range read cut to the used cells takes the range's
    // whole extent from the context.
    CallContext host(ctx);
    host.note_ranges(areas.span());
    return functions::call_function(fn, args, host);
}

}  // namespace calvix::calc
