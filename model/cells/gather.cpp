// model/cells/gather.cpp — CellStore::gather_rows: rebuilding a block of rows
// from other rows of the same store, for the commands that reorder rows.
#include <algorithm>
#include <vector>

#include "model/cells/cell_store.h"
#include "model/cells/count_touch.h"

namespace calvix::model {

namespace {

// Reads the cells of one band in order, a row at a time.
class BandReader {
  public:
    explicit BandReader(const Band* band) : band_(band) {
        if (band_ && band_->leaf_count() > 0) open(0);
    }
    bool at_row(std::uint32_t row) const noexcept {
        return leaf_ != nullptr && leaf_->row(slot_) == row;
    }
    std::uint32_t col() const noexcept { return leaf_->slots[slot_].col(); }
    CellView cell() const noexcept { return leaf_->view(slot_); }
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

// Where the source rows' cells in the block's columns lie in the old bands:
// each row's slots as one or more pieces (a row that a leaf boundary cuts
// has two), row after row.
class SourceRows {
  public:
    // Nothing to find when lo > hi.
    SourceRows(const CellStore& old, std::uint32_t lo, std::uint32_t hi, std::uint32_t c0,
               std::uint32_t c1)
        : lo_(lo) {
        if (lo > hi) return;
        starts_.assign(std::size_t{hi} - lo + 2, 0);
        pieces_.reserve(starts_.size());
        old.for_each_run(RangeRef{{lo, c0}, {hi, c1}}, [&](const CellRun& run) {
            for (std::uint32_t i = 0; i < run.size();) {
                const std::uint32_t row = run.row(i);
                std::uint32_t j = i + 1;
                while (j < run.size() && run.row(j) == row) ++j;
                pieces_.push_back({run.slots() + i, run.formulas() ? run.formulas() + i : nullptr,
                                   run.styles() ? run.styles() + i : nullptr, j - i});
                ++starts_[row - lo + 1];
                i = j;
            }
        });
        for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
    }

    struct Piece {
        const detail::BandSlot* slots;
        const FormulaPtr* formulas;   // beside the slots; none in a leaf without formulas
        const std::uint32_t* styles;  // the same for styles
        std::uint32_t size;
    };

    // Calls fn(const BandSlot&, const FormulaPtr&, style) for each cell of
    // source row `row`, in order.
    template <class F>
    void for_each_cell(std::uint32_t row, F&& fn) const {
        for (std::uint32_t p = starts_[row - lo_], e = starts_[row - lo_ + 1]; p < e; ++p) {
            const Piece& piece = pieces_[p];
            for (std::uint32_t i = 0; i < piece.size; ++i)
                fn(piece.slots[i], piece.formulas ? piece.formulas[i] : detail::kNoFormula,
                   piece.styles ? piece.styles[i] : 0u);
        }
    }
    // The steps that bring a source row's cells into the cache ahead of
    // their copy, each reading only what the step before it fetched: where
    // its pieces start, the pieces, the slots.
    void fetch_start(std::uint32_t row) const noexcept { __builtin_prefetch(&starts_[row - lo_]); }
    void fetch_pieces(std::uint32_t row) const noexcept {
        for (std::uint32_t p = starts_[row - lo_], e = starts_[row - lo_ + 1]; p < e; ++p)
            __builtin_prefetch(&pieces_[p]);
    }
    void fetch_slots(std::uint32_t row) const noexcept {
        for (std::uint32_t p = starts_[row - lo_], e = starts_[row - lo_ + 1]; p < e; ++p) {
            const auto* begin = reinterpret_cast<const char*>(pieces_[p].slots);
            const auto* end = reinterpret_cast<const char*>(pieces_[p].slots + pieces_[p].size);
            for (const char* at = begin; at < end; at += 64) __builtin_prefetch(at);
            __builtin_prefetch(end - 1);
        }
    }
    // Fetches the formulas' counts the copies of row `row`'s cells add to,
    // and reads their texts' (touch_count).
    void touch_counts(std::uint32_t row) const noexcept {
        for_each_cell(row,
                      [](const detail::BandSlot& slot, const FormulaPtr& formula, std::uint32_t) {
                          formula.prefetch();
                          detail::touch_count(slot.value);
                      });
    }

  private:
    std::uint32_t lo_;
    std::vector<std::uint32_t> starts_;  // per row from lo_, its first piece; then the end
    std::vector<Piece> pieces_;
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
    // The store as it was: the rebuilt bands copy their cells straight out of
    // its leaves, which stay alive (shared) until the new bands are in place.
    const CellStore old = *this;
    const SourceRows rows(old, lo, hi, c0, c1);
    const auto source_of = [&](std::uint64_t row) {
        return row < first || row > last ? kNoSourceRow : source[row - first];
    };
    // Source rows lie anywhere: a destination row far ahead has where its
    // source's pieces start asked for, nearer the pieces, then the slots,
    // and a block at a time the counts its cells' copies add to.
    constexpr std::uint32_t kBlock = detail::kCountBlock;
    constexpr std::uint32_t kStartAhead = 4 * kBlock, kPiecesAhead = 3 * kBlock,
                            kSlotsAhead = 2 * kBlock;
    const auto touch_block = [&](std::uint64_t from) {
        for (std::uint64_t r = from; r < from + kBlock; ++r)
            if (const std::uint32_t s = source_of(r); s != kNoSourceRow) rows.touch_counts(s);
    };
    const auto fetch_ahead = [&](std::uint32_t row) {
        if (const std::uint32_t s = source_of(std::uint64_t{row} + kStartAhead); s != kNoSourceRow)
            rows.fetch_start(s);
        if (const std::uint32_t s = source_of(std::uint64_t{row} + kPiecesAhead); s != kNoSourceRow)
            rows.fetch_pieces(s);
        if (const std::uint32_t s = source_of(std::uint64_t{row} + kSlotsAhead); s != kNoSourceRow)
            rows.fetch_slots(s);
        if ((row - first) % kBlock == 0) touch_block(std::uint64_t{row} + kBlock);
    };
    touch_block(first);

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
                rows.for_each_cell(s, [&](const detail::BandSlot& slot, const FormulaPtr& formula,
                                          std::uint32_t style) {
                    Cell cell{slot.value, formula, style};
                    placed(cell, s, row, slot.col());
                    if (!cell.is_blank()) fresh.append(r, slot.col(), std::move(cell), expected);
                });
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
