// engine/command_families/edit/cell_batch.h — CellBatch: the cells an edit writes into one
// sheet, written band by band with the effect of writing each through
// Sheet::set_cell.
//
// Writing cells one by one into a band that already holds cells on both
// sides (a block pasted beside a table) moves the rest of a leaf for every
// cell. Each band's writes go to the sheet together (Sheet::write_band),
// which builds a band taking many writes anew once, its cells and the
// written ones merged in order. Cells added in
// row-major order are written as each band is complete, so the batch holds
// one band's cells at a time; cells added in another order wait for
// finish().
//
// The edit must not read back a position it already added: what it reads
// there may or may not hold the added cell yet.
#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "model/cells/cell.h"
#include "model/sheet.h"

namespace calvix::engine {

class CellBatch {
  public:
    explicit CellBatch(model::Sheet& sheet) noexcept : sheet_(sheet) {}

    // Adds the cell to write at `at` (each position at most once; a blank
    // cell removes the position, and any picture there goes). Refuses a
    // position off the grid as set_cell does.
    [[nodiscard]] model::CellWrite add(CellRef at, model::Cell cell);
    // Writes every cell added and not yet written.
    void finish();

  private:
    using Write = std::pair<CellRef, model::Cell>;

    // Writes `run`, every cell of it in band `number`, in row-major order.
    void write_band(std::uint32_t number, std::span<Write> run);

    model::Sheet& sheet_;
    std::vector<Write> pending_;
    bool in_order_ = true;
};

}  // namespace calvix::engine
