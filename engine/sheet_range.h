// engine/sheet_range.h — SheetRange: a range on one sheet of a workbook, named
// by the sheet's index, as the cell walks and the macro steps both hold it.
#pragma once

#include <cstddef>

#include "core/cell_ref.h"

namespace calvix::engine {

// A range of a workbook: the sheet's index and the range, always ordered.
struct SheetRange {
    std::size_t sheet = 0;
    RangeRef range;

    friend bool operator==(const SheetRange&, const SheetRange&) = default;
};

}  // namespace calvix::engine
