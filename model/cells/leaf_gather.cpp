// model/cells/leaf_gather.cpp — gather_rows_in_leaves: the rows of a block
// rebuilt with their bands' leaves filled whole.
#include "model/cells/leaf_gather.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/huge_pages.h"
#include "model/cells/cell_store.h"
#include "model/cells/count_touch.h"

namespace calvix::model {

namespace {

using detail::BandSlot;

// Where each source row's cells in the block's columns lie in the old
// leaves: one run of slots per row, and the further runs of a row that leaf
// boundaries cut in a list beside (a row wider than a leaf, or one a leaf
// ends in the middle of).
class SourceRuns {
  public:
    // Nothing to find when lo > hi.
    SourceRuns(const CellStore& old, std::uint32_t lo, std::uint32_t hi, std::uint32_t c0,
               std::uint32_t c1)
        : lo_(lo) {
        if (lo > hi) return;
        resize_in_huge_pages(first_, std::size_t{hi} - lo + 1);
        std::uint32_t last_row = kNone;
        std::size_t tail = 0;  // the last run of last_row: 0 its first, else 1 + its place in more_
        old.for_each_run(RangeRef{{lo, c0}, {hi, c1}}, [&](const CellRun& run) {
            for (std::uint32_t i = 0; i < run.size();) {
                const std::uint32_t row = run.row(i);
                std::uint32_t j = i + 1;
                while (j < run.size() && run.row(j) == row) ++j;
                const Run piece{run.slots() + i, run.formulas() ? run.formulas() + i : nullptr,
                                run.styles() ? run.styles() + i : nullptr, j - i, 0};
                if (row != last_row) {
                    first_[row - lo] = piece;
                    last_row = row;
                    tail = 0;
                } else {
                    more_.push_back(piece);
                    (tail == 0 ? first_[row - lo] : more_[tail - 1]).next =
                        static_cast<std::uint32_t>(more_.size());
                    tail = more_.size();
                }
                i = j;
            }
        });
    }

    // Calls fn(const BandSlot&, const FormulaPtr&, style) for each cell of
    // source row `row`, in order.
    template <class F>
    void for_each_cell(std::uint32_t row, F&& fn) const {
        for (const Run* r = &first_[row - lo_];; r = &more_[r->next - 1]) {
            for (std::uint32_t i = 0; i < r->size; ++i)
                fn(r->slots[i], r->formulas ? r->formulas[i] : detail::kNoFormula,
                   r->styles ? r->styles[i] : 0u);
            if (r->next == 0) return;
        }
    }
    // The steps that bring a source row's cells into the cache ahead of
    // their copy, each reading only what the step before fetched: the row's
    // run, then its slots.
    void fetch_run(std::uint32_t row) const noexcept { __builtin_prefetch(&first_[row - lo_]); }
    void fetch_slots(std::uint32_t row) const noexcept {
        for (const Run* r = &first_[row - lo_];; r = &more_[r->next - 1]) {
            if (r->size > 0) {
                const auto* begin = reinterpret_cast<const char*>(r->slots);
                const auto* end = reinterpret_cast<const char*>(r->slots + r->size);
                for (const char* at = begin; at < end; at += 64) __builtin_prefetch(at);
                __builtin_prefetch(end - 1);
            }
            if (r->next == 0) return;
        }
    }
    // Fetches the formulas' counts the copies of the row's cells add to, and
    // reads their texts' (touch_count).
    void touch_counts(std::uint32_t row) const noexcept {
        for_each_cell(row, [](const BandSlot& slot, const FormulaPtr& formula, std::uint32_t) {
            formula.prefetch();
            detail::touch_count(slot.value);
        });
    }

  private:
    static constexpr std::uint32_t kNone = 0xFFFF'FFFF;

    struct Run {
        const BandSlot* slots = nullptr;
        const FormulaPtr* formulas = nullptr;   // beside the slots; none without formulas
        const std::uint32_t* styles = nullptr;  // the same for styles
        std::uint32_t size = 0;
        std::uint32_t next = 0;  // 1 + the place in more_ of the row's next run; 0 for none
    };

    std::uint32_t lo_;
    std::vector<Run> first_;  // per row from lo_
    std::vector<Run> more_;
};

// A cell of an old band that stays where it is, with its row in the band.
struct KeptCell {
    const BandSlot* slot;
    const FormulaPtr* formula;
    std::uint32_t style;
    std::uint8_t row;
};

// The cells of `was` (whose first row is `base`) outside the block, into
// `kept` in order. A leaf whose rows all lie in the block and whose columns
// all lie in c0..c1 is passed by its summary, its cells unread.
void collect_kept(const Band* was, std::uint32_t base, std::uint32_t first, std::uint32_t last,
                  std::uint32_t c0, std::uint32_t c1, std::vector<KeptCell>& kept) {
    kept.clear();
    if (!was) return;
    for (std::uint32_t l = 0; l < was->leaf_count(); ++l) {
        const Band::Leaf& leaf = was->leaf(l);
        if (leaf.size() == 0) continue;
        if (base + leaf.front_row() >= first && base + leaf.back_row() <= last &&
            leaf.min_col >= c0 && leaf.max_col <= c1)
            continue;
        for (std::uint32_t i = 0; i < leaf.size(); ++i) {
            const std::uint32_t row = base + leaf.row(i);
            const std::uint32_t col = leaf.slots[i].col();
            if (row < first || row > last || col < c0 || col > c1)
                kept.push_back({&leaf.slots[i], &leaf.formula(i), leaf.style(i),
                                static_cast<std::uint8_t>(leaf.row(i))});
        }
    }
}

// A band built in order, its leaves filled slot by slot and handed over
// full (the last one as it ends).
class LeafFiller {
  public:
    // `expected`: about how many cells the band will hold, so that its
    // leaves are made their size at once.
    explicit LeafFiller(std::uint32_t expected) : expected_(expected) {}

    template <class C>
    void add(std::uint8_t row, std::uint32_t col, C&& cell) {
        if (!open_) open();
        open_->push_cell(std::forward<C>(cell), col, row);
        if (open_->slots.size() == Band::kLeafCells) close();
    }
    Band finish() {
        if (open_) close();
        return std::move(band_);
    }

  private:
    void open() {
        leaf_ = Rc<Band::Leaf>::make();
        open_ = &leaf_.make_mut();
        // Up to the cells still expected, each leaf is made its size at once
        // (a band's last leaf is mostly part full); past them, a full leaf.
        const std::uint32_t room = expected_ > held_ ? std::min(expected_ - held_, Band::kLeafCells)
                                                     : (held_ == 0 ? 0 : Band::kLeafCells);
        if (room > 1) open_->reserve(room);
    }
    void close() {
        held_ += open_->size();
        open_ = nullptr;
        band_.append_leaf(std::move(leaf_));
    }

    Band band_;
    Rc<Band::Leaf> leaf_;
    Band::Leaf* open_ = nullptr;
    std::uint32_t expected_;
    std::uint32_t held_ = 0;
};

// Source rows lying anywhere: their runs found in one walk first, and a
// destination row far ahead has its source's run asked for, nearer its
// slots, and a block at a time the counts its cells' copies add to.
class ScatteredSource {
  public:
    ScatteredSource(const CellStore& old, std::uint32_t lo, std::uint32_t hi, std::uint32_t c0,
                    std::uint32_t c1, std::uint32_t first, std::span<const std::uint32_t> source)
        : runs_(old, lo, hi, c0, c1), first_(first), source_(source) {
        touch_block(first);
    }
    // Called before destination row `row` takes its cells.
    void ahead(std::uint32_t row) const noexcept {
        if (const std::uint32_t s = source_of(std::uint64_t{row} + kRunAhead);
            s != CellStore::kNoSourceRow)
            runs_.fetch_run(s);
        if (const std::uint32_t s = source_of(std::uint64_t{row} + kSlotsAhead);
            s != CellStore::kNoSourceRow)
            runs_.fetch_slots(s);
        if ((row - first_) % kBlock == 0) touch_block(std::uint64_t{row} + kBlock);
    }
    // Calls fn(column, CellView) for each cell of source row `row`.
    template <class F>
    void for_each_cell(std::uint32_t row, F&& fn) {
        runs_.for_each_cell(
            row, [&](const BandSlot& slot, const FormulaPtr& formula, std::uint32_t style) {
                fn(slot.col(), CellView(slot.value, formula, style));
            });
    }

  private:
    static constexpr std::uint32_t kBlock = detail::kCountBlock;
    static constexpr std::uint32_t kRunAhead = 3 * kBlock, kSlotsAhead = 2 * kBlock;

    std::uint32_t source_of(std::uint64_t row) const noexcept {
        return row < first_ || row - first_ >= source_.size() ? CellStore::kNoSourceRow
                                                              : source_[row - first_];
    }
    void touch_block(std::uint64_t from) const noexcept {
        for (std::uint64_t r = from; r < from + kBlock; ++r)
            if (const std::uint32_t s = source_of(r); s != CellStore::kNoSourceRow)
                runs_.touch_counts(s);
    }

    SourceRuns runs_;
    std::uint32_t first_;
    std::span<const std::uint32_t> source_;
};

// Source rows in ascending order (rows closing up, as when some are
// removed): read in one walk of the old store as the rows take them, with
// no index of where they lie.
class AscendingSource {
  public:
    AscendingSource(const CellStore& old, std::uint32_t lo, std::uint32_t hi, std::uint32_t c0,
                    std::uint32_t c1)
        : walk_(old.range_iter(RangeRef{{lo, c0}, {hi, c1}})), at_(walk_.begin()) {}
    void ahead(std::uint32_t) const noexcept {}
    template <class F>
    void for_each_cell(std::uint32_t row, F&& fn) {
        for (; at_ != walk_.end() && (*at_).row < row; ++at_) {
        }
        for (; at_ != walk_.end() && (*at_).row == row; ++at_) {
            const StoredCell c = *at_;
            fn(c.col, c.cell);
        }
    }

  private:
    CellWalk<StoredCell> walk_;
    CellWalk<StoredCell>::iterator at_;
};

// The bands lo_band.. of `store` rebuilt from `old` (the store as it was),
// the block's rows taking their cells from `from`.
template <class Source>
void rebuild_bands(CellStore& store, const CellStore& old, Source& from, std::uint32_t first,
                   std::uint32_t c0, std::uint32_t c1, std::span<const std::uint32_t> source,
                   FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed) {
    const std::uint32_t last = first + static_cast<std::uint32_t>(source.size() - 1);
    std::vector<KeptCell> kept;
    const std::uint32_t lo_band = Band::number_of(first), hi_band = Band::number_of(last);
    for (std::uint32_t number = lo_band;; ++number) {
        const Band* was = old.band(number);
        const std::uint32_t base = Band::first_row(number);
        collect_kept(was, base, first, last, c0, c1, kept);
        LeafFiller fresh(was ? was->size() : 0);
        std::size_t k = 0;  // the next kept cell
        // Copies the kept cells of row `r` (of the band) left of column
        // `end`, or all of them.
        const auto keep = [&](std::uint32_t r, std::uint32_t end, bool all) {
            for (; k < kept.size() && kept[k].row == r && (all || kept[k].slot->col() < end); ++k)
                fresh.add(kept[k].row, kept[k].slot->col(),
                          CellView(kept[k].slot->value, *kept[k].formula, kept[k].style));
        };
        for (std::uint32_t r = 0; r < Band::kRows; ++r) {
            const std::uint32_t row = base + r;
            if (row < first || row > last) {
                keep(r, 0, true);
                continue;
            }
            keep(r, c0, false);
            from.ahead(row);
            if (const std::uint32_t s = source[row - first]; s != CellStore::kNoSourceRow) {
                from.for_each_cell(s, [&](std::uint32_t col, CellView stored) {
                    Cell cell = stored.copy();
                    placed(cell, s, row, col);
                    if (!cell.is_blank())
                        fresh.add(static_cast<std::uint8_t>(r), col, std::move(cell));
                });
            }
            keep(r, 0, true);
        }
        Band band = fresh.finish();
        if (was || !band.empty()) store.replace_band(number, std::move(band));
        if (number == hi_band) break;
    }
}

}  // namespace

void gather_rows_in_leaves(
    CellStore& store, std::uint32_t first, std::uint32_t c0, std::uint32_t c1,
    std::span<const std::uint32_t> source,
    FunctionRef<void(Cell&, std::uint32_t, std::uint32_t, std::uint32_t)> placed) {
    if (store.empty() || source.empty() || c1 < c0) return;
    std::uint32_t lo = CellStore::kNoSourceRow, hi = 0;
    bool ascending = true;  // each source row below the next
    for (const std::uint32_t s : source) {
        if (s == CellStore::kNoSourceRow) continue;
        ascending = ascending && (lo == CellStore::kNoSourceRow || s > hi);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    // The store as it was: the new leaves copy their cells straight out of
    // its leaves, which stay alive (shared) until the new bands are in place.
    const CellStore old = store;
    if (ascending && lo <= hi) {
        AscendingSource from(old, lo, hi, c0, c1);
        rebuild_bands(store, old, from, first, c0, c1, source, placed);
    } else {
        ScatteredSource from(old, lo, hi, c0, c1, first, source);
        rebuild_bands(store, old, from, first, c0, c1, source, placed);
    }
}

}  // namespace calvix::model
