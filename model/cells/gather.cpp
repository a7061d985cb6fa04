// model/cells/gather.cpp — CellStore::gather_rows: rebuilding a block of rows
// from other rows of the same store, for the commands that reorder rows.
#include <algorithm>
#include <vector>

#include "model/cells/cell_store.h"

namespace calvix::model {

namespace {

// Reads the cells of one band in order, a row at a time.
class BandReader {
  public:
    explicit BandReader(const Band* band) : band_(band) {
        if (band_ && band_->leaf_count() > 0) open(0);
    }
    bool at_row(std::uint32_t row) const noexcept {
        return leaf_ != nullptr && leaf_->rows[slot_] == row;
    }
    std::uint32_t col() const noexcept { return leaf_->slots[slot_].col; }
    const Cell& cell() const noexcept { return leaf_->slots[slot_]; }
    void next() noexcept {
        if (++slot_ < leaf_->size()) return;
        if (index_ + 1 < band_->leaf_count()) {
            open(index_ + 1);
        } else {
            leaf_ = nullptr;
        }
    }

  private:
    void open(std::uint32_t i) noexcept {
        index_ = i;
        leaf_ = &band_->leaf(i);
        slot_ = 0;
        if (leaf_->size() == 0) leaf_ = nullptr;
    }

    const Band* band_;
    const Band::Leaf* leaf_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t slot_ = 0;
};

}  // namespace

void CellStore::gather_rows(
    std::uint32_t first, std::uint32_t c0, std::uint32_t c1, std::span<const std::uint32_t> source,
    FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed) {
    if (!index_ || source.empty() || c1 < c0) return;
    const std::uint32_t last = first + static_cast<std::uint32_t>(source.size() - 1);
    std::uint32_t lo = kNoSourceRow, hi = 0;
    for (const std::uint32_t s : source) {
        if (s == kNoSourceRow) continue;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    // Each copy moves into its row, unless some source row is taken twice.
    bool repeats = false;
    if (lo <= hi) {
        std::vector<bool> used(std::size_t{hi} - lo + 1, false);
        for (const std::uint32_t s : source) {
            if (s == kNoSourceRow) continue;
            repeats = repeats || used[s - lo];
            used[s - lo] = true;
        }
    }
    // The store as it was: the rebuilt bands read from it, and its bands stay
    // alive (shared) until the new ones are in place.
    const CellStore old = *this;

    // Every source row's cells in the columns, copied out in row-major order
    // (the copies' references to shared texts and formulas are taken in the
    // order those were made, not at random), and where each row's run of
    // them starts. The rows then move out of this list in their new order.
    std::vector<detail::BandSlot> cells;
    std::vector<std::uint32_t> starts;
    if (lo <= hi) {
        starts.assign(std::size_t{hi} - lo + 2, 0);
        cells.reserve(std::min<std::uint64_t>(
            old.len(), std::uint64_t{hi - lo + 1} * (std::uint64_t{c1} - c0 + 1)));
        old.for_each_run(RangeRef{{lo, c0}, {hi, c1}}, [&](const CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                cells.emplace_back(run.cell(i), run.col(i));
                ++starts[run.row(i) - lo + 1];
            }
        });
        for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    }
    const auto source_of = [&](std::uint32_t row) {
        return row < first || row > last ? kNoSourceRow : source[row - first];
    };
    // Source rows lie anywhere: their run starts and then their cells are
    // asked for a few destination rows ahead.
    constexpr std::uint32_t kStartsAhead = 16, kCellsAhead = 8;
    const auto fetch_ahead = [&](std::uint32_t row) {
        if (const std::uint32_t s = source_of(row + kStartsAhead); s != kNoSourceRow)
            __builtin_prefetch(&starts[s - lo]);
        if (const std::uint32_t s = source_of(row + kCellsAhead); s != kNoSourceRow) {
            const std::uint32_t b = starts[s - lo], e = starts[s - lo + 1];
            for (std::uint32_t i = b; i < e; i += 2) __builtin_prefetch(&cells[i], 1);
        }
    };

    const std::uint32_t lo_band = Band::number_of(first), hi_band = Band::number_of(last);
    std::vector<std::pair<std::uint32_t, Rc<Band>>> rebuilt;
    std::uint64_t removed = 0, added = 0;
    for (std::uint32_t number = lo_band;; ++number) {
        const Band* was = old.band(number);
        if (was) removed += was->size();
        BandReader kept(was);
        Band fresh;
        const std::uint32_t base = Band::first_row(number);
        const std::uint32_t expected = was ? was->size() : 0;
        for (std::uint32_t r = 0; r < Band::kRows; ++r) {
            const std::uint32_t row = base + r;
            const bool in_block = row >= first && row <= last;
            for (; kept.at_row(r) && (!in_block || kept.col() < c0); kept.next())
                fresh.append(r, kept.col(), kept.cell(), expected);
            if (!in_block) continue;
            for (; kept.at_row(r) && kept.col() <= c1; kept.next()) {
            }
            fetch_ahead(row);
            if (const std::uint32_t s = source[row - first]; s != kNoSourceRow) {
                for (std::uint32_t i = starts[s - lo], e = starts[s - lo + 1]; i < e; ++i) {
                    detail::BandSlot& slot = cells[i];
                    Cell cell = repeats ? Cell(slot) : Cell(std::move(slot));
                    placed(cell, s, row, slot.col);
                    if (!cell.is_blank()) fresh.append(r, slot.col, std::move(cell), expected);
                }
            }
            for (; kept.at_row(r); kept.next()) fresh.append(r, kept.col(), kept.cell(), expected);
        }
        if (!fresh.empty()) {
            added += fresh.size();
            rebuilt.emplace_back(number, Rc<Band>::make(std::move(fresh)));
        }
        if (number == hi_band) break;
    }
    replace_bands(lo_band, hi_band, std::move(rebuilt));
    len_ = len_ - removed + added;
}

}  // namespace calvix::model
