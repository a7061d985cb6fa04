// functions/criteria/filled_cells.h — FilledCells: a walk over the cells of a
// range that hold something, for workers that read a range where it is stored
// instead of from an array.
#pragma once

#include <cstdint>

#include "core/function_ref.h"
#include "core/value.h"

namespace calvix::functions {

// Told each (position, value): positions row-major from 0, ascending; true to
// go on, false to stop the walk.
using CellVisitor = FunctionRef<bool(std::uint32_t, const Value&)>;

// Feeds the visitor the cells that hold something (never Empty ones); every
// position it leaves out holds nothing.
using FilledCells = FunctionRef<void(CellVisitor)>;

}  // namespace calvix::functions
