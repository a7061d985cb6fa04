// core/stepped_rest.h — the rest of an element-wise result over arrays that
// stand for larger ones, worked out the plain way: every element of the
// whole outside the stored block stepped on its own, and kept as one rest
// (or one a column) where they all come out alike.
//
// An operator or a lifted call over a whole larger than the array limit
// keeps the rest form when the devices are on: the rest is worked out once
// and stands for every element past the stored block, so only the block
// counts against the limit. The plain evaluation works out each of those
// elements instead, at the cost of the whole, and keeps the same form when
// they agree bit for bit, so that the limit counts what it counts with the
// devices on, and never a result the whole of which could not be stored.
#pragma once

#include <cstddef>

#include "core/function_ref.h"
#include "core/value.h"
#include "core/whole_broadcast.h"

namespace calvix {

// How the elements past the stored block of a result may differ: one rest
// for all of them, or one for each column below the stored rows (the block
// then as wide as the whole).
enum class RestForm : bool { Uniform, ByColumn };

// An element of the whole at (row, column), worked out.
using SteppedElement = FunctionRef<Value(std::size_t, std::size_t)>;

// `block` (shape.rows x shape.cols, or shape.rows x shape.full_cols by
// column) as the stored block of the whole `shape` stands for, its other
// elements each worked out by `at(r, c)` for the first of each rest and by
// `again(r, c)` for the others, which must give the same bits; Empty when
// one of them differs (the result has no rest form, and is to be stored
// whole).
//
// Only the plain evaluation comes here: out of line, with its steps taken by
// reference, so that the everyday paths are compiled as they would be
// without it.
Value with_stepped_rest(Value block, const WholeShape& shape, RestForm form, SteppedElement at,
                        SteppedElement again);

}  // namespace calvix
