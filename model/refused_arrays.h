// model/refused_arrays.h — RefusedArray: a legacy array formula of a sheet
// that the workbook's bound on stored array elements refused, waiting for
// room while its block shows #NUM!.
//
// The calculation engine files them on the sheet beside its spills, so that
// every version keeps the ones its cells show waiting: a version put back
// (undo, redo, a command rolled back) brings back the very formulas that wait
// in it, and the room a later edit frees goes to them.
#pragma once

#include <cstdint>
#include <map>

#include "core/cell_ref.h"

namespace calvix::model {

struct RefusedArray {
    // The block the formula fills.
    RangeRef range;
    // The elements its result would store (the cells a spill keeps).
    std::uint64_t elements = 0;

    friend bool operator==(const RefusedArray&, const RefusedArray&) = default;
};

// By the formula's anchor, in row, column order.
using RefusedArrayMap = std::map<CellRef, RefusedArray>;

}  // namespace calvix::model
