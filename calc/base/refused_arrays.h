// calc/base/refused_arrays.h — the legacy array formulas the workbook's bound
// on stored array elements refused: each shows #NUM! over its whole block
// until another try finds room for what its result would store.
#pragma once

#include <cstdint>
#include <map>

#include "calc/base/cell_key.h"
#include "core/cell_ref.h"

namespace calvix::calc {

struct RefusedArray {
    // The block the formula fills.
    RangeRef range;
    // The elements its result would store (the cells a spill keeps).
    std::uint64_t elements = 0;

    friend bool operator==(const RefusedArray&, const RefusedArray&) = default;
};

// By the formula's anchor: in sheet, row, column order.
using RefusedArrays = std::map<CellKey, RefusedArray>;

}  // namespace calvix::calc
