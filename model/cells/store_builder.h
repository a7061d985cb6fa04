// model/cells/store_builder.h — StoreBuilder: a cell store built from cells
// given in row-major order, as a reader of a file meets them.
//
// Each cell is moved straight into the slots of the leaf being filled; a
// full leaf (or the last of a band) goes into its band whole
// (Band::append_leaf), and a band into the store once its last cell is in.
// So a cell costs one move into its slot, and no search, summary update or
// size bookkeeping in the band.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "core/cell_ref.h"
#include "core/rc.h"
#include "model/cells/cell_store.h"

namespace calvix::model {

class StoreBuilder {
  public:
    // Stores `cell` at (row, col), which must come after every position
    // stored so far in row-major order; a blank cell, or one at a column from
    // Band::kColumnLimit on, is left out, and a value holding a NaN or an
    // infinity is stored as the store's `set` would.
    void add(std::uint32_t row, std::uint32_t col, Cell&& cell) {
        if (col >= Band::kColumnLimit) return;
        // A text is always finite: most cells of a text file skip the call.
        if (!cell.value.is_text()) {
            make_storable(cell);
            if (cell.is_blank()) return;
        }
        const std::uint32_t number = Band::number_of(row);
        if (number != number_ || filled_ == Band::kLeafCells) next_leaf(number);
        leaf_->push_cell(std::move(cell), col, static_cast<std::uint8_t>(row & Band::kRowMask));
        if (filled_ + kWriteAhead < leaf_->slots.capacity())
            __builtin_prefetch(leaf_->slots.data() + filled_ + kWriteAhead, 1);
        ++filled_;
    }

    // The store of every cell added; the builder is left empty.
    CellStore take();

    // The band of `run`, cells of band `number` in row-major order (blank
    // cells and columns from Band::kColumnLimit on left out, values made
    // storable as add makes them), its leaves made their size at once: a
    // band written whole where none was costs a move a cell.
    static Band band_of(std::uint32_t number, std::span<std::pair<CellRef, Cell>> run);

  private:
    // The slots a few cells ahead are fetched for writing while this one is
    // moved in. A leaf is fresh memory; a write that misses waits in the
    // store buffer, and every locked instruction a reader runs between
    // cells (a shared text's count, the allocator's) waits for those writes
    // to drain. Fetched ahead, they land in cache and drain at once.
    static constexpr std::uint32_t kWriteAhead = 8;
    static void make_storable(Cell& cell);
    // Hands the leaf being filled to its band, the band to the store when
    // the next cell lies in band `number`, and opens a new leaf.
    void next_leaf(std::uint32_t number);
    void close_leaf();
    void close_band();

    CellStore store_;
    Band band_;
    std::uint32_t number_ = 0;
    // The size of the band before, which the leaves of the next one are
    // made ready for.
    std::uint32_t expected_ = 0;
    Rc<Band::Leaf> open_;
    Band::Leaf* leaf_ = nullptr;               // the open leaf, privately held
    std::uint32_t filled_ = Band::kLeafCells;  // its cells; full when there is none
};

}  // namespace calvix::model
