// xlsx/ordered_cells.h — OrderedCells: the cells of a sheet an importer reads
// in row-major order, each band of rows built by appending and put in the
// store whole, with no search and no copy per cell.
#pragma once

#include <cstdint>
#include <utility>

#include "core/finite_value.h"
#include "model/cells/cell_store.h"

namespace calvix::xlsx {

class OrderedCells {
  public:
    // Stores `cell` at (row, col), which must come after every position
    // stored so far in row-major order; a blank cell is left out, and a value
    // holding a NaN or an infinity is stored as the store's `set` would.
    void add(std::uint32_t row, std::uint32_t col, model::Cell&& cell) {
        cell.value = finite_value(std::move(cell.value));
        if (cell.is_blank()) return;
        const std::uint32_t number = model::Band::number_of(row);
        if (number != number_) {
            flush();
            number_ = number;
        }
        band_.append(row & model::Band::kRowMask, col, std::move(cell));
    }

    // The store of every cell added.
    model::CellStore take() {
        flush();
        return std::move(store_);
    }

  private:
    void flush() {
        if (!band_.empty()) store_.replace_band(number_, std::move(band_));
        band_ = model::Band();
    }

    model::CellStore store_;
    model::Band band_;
    std::uint32_t number_ = 0;
};

}  // namespace calvix::xlsx
