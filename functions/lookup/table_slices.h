// functions/lookup/table_slices.h — one column or one row of an array, and
// its elements in order: the candidate lists and result lines of the lookup
// functions.
#pragma once

#include <cstddef>
#include <span>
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

// The first `count` elements of row `row` (column `column`) of the whole an
// array stands for: its rest past the stored block where it stands for a
// larger one, else blank there.
std::vector<Value> whole_row_values(const Array& array, std::size_t row, std::size_t count);
std::vector<Value> whole_column_values(const Array& array, std::size_t column, std::size_t count);

// Every element of the array's rows x cols shape, row-major: the array's own
// data when it holds every position (no copy: a lookup over a range of
// 100,000 cells would otherwise copy them all once more), else a copy padded
// with Empty. The array must outlive the view.
class ArrayElements {
  public:
    explicit ArrayElements(const Array& array);
    ArrayElements(const ArrayElements&) = delete;
    ArrayElements& operator=(const ArrayElements&) = delete;

    std::span<const Value> span() const noexcept { return view_; }
    operator std::span<const Value>() const noexcept { return view_; }

  private:
    std::vector<Value> padded_;
    std::span<const Value> view_;
};

}  // namespace calvix::functions
