// formats/xlsx/column_bounds.h — the smallest of many bounds over each run of
// a sheet's columns: given stretches of columns, each with a bound, the
// pieces of the grid's columns over which the smallest bound of the
// stretches that hold them stays the same.
#pragma once

#include <cstdint>
#include <vector>

namespace calvix::xlsx {

// Columns [first, last] (on the grid) with a bound.
struct ColumnStretch {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::uint32_t bound = 0;
};

// From column `first` on, up to the next piece's first column, the
// smallest bound is `bound`: kNoBound where no stretch holds the column.
struct ColumnPiece {
    std::uint32_t first = 0;
    std::uint32_t bound = 0;
};

inline constexpr std::uint32_t kNoBound = UINT32_MAX;

// Appends the pieces of all the grid's columns to `pieces`: one from column
// 0, then one wherever the smallest bound changes. `stretches` is left in
// an unspecified order.
void append_lowest_bounds(std::vector<ColumnStretch>& stretches, std::vector<ColumnPiece>& pieces);

}  // namespace calvix::xlsx
