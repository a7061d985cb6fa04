// functions/lookup/table_slices.h — copies of one column or one row of an
// array, the candidate lists and result lines of the lookup functions.
#pragma once

#include <cstddef>
#include <vector>

#include "core/value.h"

namespace calvix::functions {

// The values at (r, column) for r in [start, end), copied; a position beyond
// the array's data gives Empty.
std::vector<Value> array_column_values(const Array& array, std::size_t column, std::size_t start,
                                       std::size_t end);

// The values at (row, c) for c in [start, end), copied; a position beyond the
// array's data gives Empty.
std::vector<Value> array_row_values(const Array& array, std::size_t row, std::size_t start,
                                    std::size_t end);

// Every element of the array's rows x cols shape, row-major, copied.
std::vector<Value> array_elements(const Array& array);

}  // namespace calvix::functions
