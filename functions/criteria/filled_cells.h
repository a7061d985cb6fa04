// functions/criteria/filled_cells.h — FilledCells: a walk over the cells of a
// range that hold something, for workers that read a range where it is stored
// instead of from an array; JointFilledCells: one walk over several such
// ranges of one shape at once.
#pragma once

#include <cstdint>
#include <span>

#include "core/function_ref.h"
#include "core/value.h"

namespace calvix::functions {

// Told each (position, value): positions row-major from 0, ascending; true to
// go on, false to stop the walk.
using CellVisitor = FunctionRef<bool(std::uint32_t, const Value&)>;

// Feeds the visitor the cells that hold something (never Empty ones); every
// position it leaves out holds nothing.
using FilledCells = FunctionRef<void(CellVisitor)>;

// A filled cell of one of the ranges a joint walk reads: its row and column
// within the ranges' common shape, the range (an argument position) and its
// value. A cell that lies in several ranges comes once for each.
struct JointCell {
    std::uint32_t row;
    std::uint32_t col;
    std::uint32_t range;
    const Value* value;
};

// Told the cells in batches, rows ascending, each row whole within one batch;
// true to go on, false to stop the walk.
using JointVisitor = FunctionRef<bool(std::span<const JointCell>)>;

// Feeds the visitor the filled cells of all its ranges (never Empty ones);
// every position it leaves out holds nothing in that range.
using JointFilledCells = FunctionRef<void(JointVisitor)>;

}  // namespace calvix::functions
