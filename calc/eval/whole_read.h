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
//    have the same, true, shape;
//  - the criteria of COUNTIF or COUNTIFS that a blank cell meets;
//  - an exact search (VLOOKUP, HLOOKUP, MATCH, XMATCH) for a blank, which
//    the first blank cell past the cut answers, and a VLOOKUP (HLOOKUP)
//    whose column (row) number lies past the cut table.
#pragma once

#include <optional>
#include <span>

#include "calc/base/operand.h"
#include "calc/eval/call_args.h"
#include "calc/eval/eval_state.h"
#include "functions/catalogue_entry.h"

namespace calvix::calc {

// The range an operand is (one area of several cells), kept beside its
// prepared argument for read_whole_where_cut_matters; none otherwise.
std::optional<Area> range_area(const Operand& operand);

// When a rule above holds for `fn` over `args`, every argument whose
// `areas` entry holds a range is read again whole (materialise_whole);
// true when that happened.
bool read_whole_where_cut_matters(EvalState& ctx, const functions::FunctionEntry& fn,
                                  std::span<CallArg> args,
                                  std::span<const std::optional<Area>> areas);

}  // namespace calvix::calc
