// engine/command_families/edit/cell_batch.cpp — the batch written band by band.
#include "engine/command_families/edit/cell_batch.h"

#include <algorithm>

#include "model/cells/band.h"

namespace calvix::engine {

// Buffers added cells and passes them to the sheet one band at a time. While positions keep
// ascending in row-major order, add() flushes the pending band as soon as a cell of another band
// arrives. The first position that breaks the order stops this early writing, and finish() then
// sorts what is left and cuts it into runs of equal band number. The last band is written only by
// finish(), so an edit must end with it.
model::CellWrite CellBatch::add(CellRef at, model::Cell cell) {
    // set_cell's own refusal, before anything is kept.
    if (!at.on_grid()) return sheet_.set_cell(at.row, at.col, model::Cell{});
    if (in_order_ && !pending_.empty()) {
        const CellRef last = pending_.back().first;
        if (!(last < at)) {
            // Bands flushed earlier stay written, so finish() may send the same band a second run.
            in_order_ = false;
        } else if (model::Band::number_of(at.row) != model::Band::number_of(last.row)) {
            write_band(model::Band::number_of(last.row), pending_);
            pending_.clear();
        }
    }
    pending_.emplace_back(at, std::move(cell));
    return {};
}

void CellBatch::finish() {
    if (!in_order_)
        std::sort(pending_.begin(), pending_.end(),
                  [](const Write& a, const Write& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pending_.size();) {
        const std::uint32_t number = model::Band::number_of(pending_[i].first.row);
        std::size_t j = i + 1;
        while (j < pending_.size() && model::Band::number_of(pending_[j].first.row) == number) ++j;
        write_band(number, std::span<Write>(pending_.data() + i, j - i));
        i = j;
    }
    pending_.clear();
    in_order_ = true;
}

void CellBatch::write_band(std::uint32_t number, std::span<Write> run) {
    sheet_.write_band(number, run);
}

}  // namespace calvix::engine
