// engine/cmd/edit/cell_batch.cpp — the batch written band by band.
#include "engine/cmd/edit/cell_batch.h"

#include <algorithm>

#include "core/finite_value.h"
#include "model/cells/cell_store.h"

namespace calvix::engine {

namespace {

// A band is built anew when its writes are at least this share of its
// stored cells (1 / kRebuildShare); fewer go in one by one.
constexpr std::size_t kRebuildShare = 8;

}  // namespace

model::CellWrite CellBatch::add(CellRef at, model::Cell cell) {
    // set_cell's own refusal, before anything is kept.
    if (!at.on_grid()) return sheet_.set_cell(at.row, at.col, model::Cell{});
    if (in_order_ && !pending_.empty()) {
        const CellRef last = pending_.back().first;
        if (!(last < at)) {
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
    if (!sheet_.cell_pictures->empty()) {
        for (const Write& w : run) {
            if (sheet_.cell_pictures->contains(w.first))
                sheet_.cell_pictures.write().erase(w.first);
        }
    }
    model::CellStore& store = sheet_.cells;
    const model::Band* old = store.band(number);
    if (old && run.size() * kRebuildShare < old->size()) {
        for (Write& w : run) store.set(w.first.row, w.first.col, std::move(w.second));
        return;
    }
    // The band's cells and the writes merged in row-major order: a write
    // replaces the cell at its position, a blank one leaves it empty.
    model::Band fresh;
    const auto put = [&](Write& w) {
        w.second.value = finite_value(std::move(w.second.value));
        if (!w.second.is_blank())
            fresh.append(w.first.row & model::Band::kRowMask, w.first.col, std::move(w.second));
    };
    std::size_t next = 0;
    if (old) {
        const std::uint32_t base = model::Band::first_row(number);
        old->for_each([&](std::uint32_t r, std::uint32_t col, const model::Cell& cell) {
            const CellRef at{base + r, col};
            for (; next < run.size() && run[next].first < at; ++next) put(run[next]);
            if (next < run.size() && run[next].first == at) {
                put(run[next++]);
            } else {
                model::Cell kept = cell;
                fresh.append(r, col, std::move(kept));
            }
        });
    }
    for (; next < run.size(); ++next) put(run[next]);
    store.replace_band(number, std::move(fresh));
}

}  // namespace calvix::engine
