// calc/eval/whole_read.h — when a call must read its ranges whole rather
// than cut to the sheet's used cells.
//
// A range that reaches far past the used cells is read cut to them, which
// costs what is stored instead of a million rows; the cells cut off are
// blank. Most calls give the same either way. These rules find the calls
// whose value the blank cells past the cut may change, so that their ranges
// are read whole instead:
//  - an argument is an array that stands for a larger one (Array::rest) and
//    the function reads stored elements only: the ranges beside it must
//    have the same, true, shape (not so an array the call lifts over: each
//    element meets them in a call of its own);
//  - the criteria of COUNTIF or COUNTIFS that a blank cell meets (of a
//    lifted criterion, any element).
// A lifted lookup value searches for a blank when any element is blank.
// A range in a position the call lifts over is never cut: each element
// is the function of one cell, the blank ones past the cut included, so
// it is read whole from the start (reads_whole_at) and the lifting keeps
// its true shape.
// Searches need less: an exact search from the start for a blank finds the
// first blank line past the cut when none comes before it, so the table is
// read one line past the cut (lookup_table_past_cut); only other searches
// for a blank read it whole. A VLOOKUP (HLOOKUP) whose column (row) number
// lies past the cut reads as far as that column (row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// The range an operand is (one area of several cells), kept beside its
// prepared argument for read_whole_where_cut_matters; none otherwise.
std::optional<Area> range_area(const Operand& operand);

// Whether a blank cell meets every counted criterion of the call (of a
// lifted criterion, any element).
bool blank_meets_criteria(const functions::FunctionEntry& fn, std::span<const CallArg> args);

// Whether a range at position `j` of a call of `fn` is read with its true
// shape (prepare_call_arg's whole_range): the function sees whole ranges,
// or lifts over that position.
bool reads_whole_at(const functions::FunctionEntry& fn, std::size_t j) noexcept;

// When a rule above holds for `fn` over `args`, every argument whose
// `areas` entry holds a range is read again whole (materialise_whole);
// true when that happened.
bool read_whole_where_cut_matters(EvalState& ctx, const functions::FunctionEntry& fn,
                                  std::span<CallArg> args,
                                  std::span<const std::optional<Area>> areas);

// The unions (references of several areas) among the arguments of a count
// by criteria, by position, kept for read_counted_unions_whole.
using CountedUnions = std::vector<std::pair<std::uint32_t, AreaList>>;

// Keeps argument `j` in `unions` when `fn` counts by criteria and the
// operand is a union.
void note_counted_union(const functions::FunctionEntry& fn, std::uint32_t j, const Operand& operand,
                        CountedUnions& unions);

// When a blank cell meets every counted criterion, each union noted is
// read again whole (prepare_call_arg with whole_range), so that the blanks
// past the cut count as they do for one range.
void read_counted_unions_whole(EvalState& ctx, const functions::FunctionEntry& fn,
                               std::span<CallArg> args, CountedUnions& unions);

// The table a search reads when the cut changes its answer: `down` when it
// searches down the rows (a VLOOKUP, a column), `reach` the 1-based column
// (row) number it returns from, 0 for none. Searching for a blank, an
// exact search from the start reads the table one line past the cut, any
// other the whole (materialise_whole); a reach past the cut columns (rows)
// reads as far as it. None when the cut read gives the answer.
std::optional<Value> lookup_table_past_cut(EvalState& ctx, const Area& table, bool down,
                                           bool blank_wanted, bool forward_exact, double reach);

// lookup_table_past_cut for the table of a VLOOKUP, HLOOKUP, MATCH or
// XMATCH call over `args` (its value first, the table second), `table` the
// range written there.
std::optional<Value> blank_lookup_table(EvalState& ctx, const functions::FunctionEntry& fn,
                                        std::span<const CallArg> args,
                                        const std::optional<Area>& table);

}  // namespace calvix::calc
