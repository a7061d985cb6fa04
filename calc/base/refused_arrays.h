// calc/base/refused_arrays.h — the legacy array formulas the workbook's bound
// on stored array elements refused: each shows #NUM! over its whole block
// until another try finds room for what its result would store.
#pragma once

#include <functional>
#include <map>
#include <utility>

#include "calc/base/cell_key.h"
#include "core/pool_allocator.h"
#include "model/refused_arrays.h"

namespace calvix::calc {

using RefusedArray = model::RefusedArray;

// By the formula's anchor: in sheet, row, column order. The workbook's
// sheets hold them too (Sheet::refused_arrays), each version its own: the
// calculation state keeps this one list of them all (calc/deps/refused_follow.h).
using RefusedArrays = std::map<CellKey, RefusedArray, std::less<CellKey>,
                               PoolAllocator<std::pair<const CellKey, RefusedArray>>>;

}  // namespace calvix::calc
