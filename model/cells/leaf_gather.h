// model/cells/leaf_gather.h — gather_rows_in_leaves: rebuilding a block of
// rows from other rows of the same store with each new leaf filled whole,
// for the commands that reorder many rows (sorting, removing duplicates).
//
// It leaves the store exactly as CellStore::gather_rows does and calls
// `placed` for the same cells in the same order; only the way there differs.
// The new bands' leaves are filled slot by slot and handed to their bands
// whole (Band::append_leaf), with no search or summary update per cell; the
// old cells the block overwrites are not read at all where a leaf holds
// nothing that stays (its rows all in the block, its columns all in c0..c1);
// source rows in ascending order (rows closing up) are read in one walk as
// they are placed; and for rows in any other order where each source row's
// cells lie is found in one walk first, one entry per row, so that a
// destination row reaches its source cells in two steps.
#pragma once

#include <cstdint>
#include <span>

#include "core/function_ref.h"

namespace calvix::model {

class CellStore;
struct Cell;

// Rebuilds rows `first` to first + source.size() - 1 of `store` in columns
// c0..c1: row first + i takes copies of the cells that row source[i] held
// there before the call (none for CellStore::kNoSourceRow), each handed to
// placed(cell, from row, to row, column) before it is stored (a cell it
// leaves blank is not stored). The cells of those rows in other columns and
// of every other row stay.
void gather_rows_in_leaves(
    CellStore& store, std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
    std::span<const std::uint32_t> source,
    FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed);

}  // namespace calvix::model
