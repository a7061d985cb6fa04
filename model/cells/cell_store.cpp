// model/cells/cell_store.cpp — reading and writing cells through the band index,
// the walks over rectangles and rows, the extent and column runs, and the
// rebuild that drops cells outside the grid.
#include "model/cells/cell_store.h"

#include <algorithm>
#include <vector>

#include "core/finite_value.h"

namespace calvix::model {

namespace detail {

namespace {

// The page that holds (or would hold) band `number`. Pages filled in order
// hold kPageBands consecutive bands each, so the page found by division is
// tried before a search.
[[gnu::always_inline]] inline std::size_t page_of(const BandIndex& index,
                                                  std::uint32_t number) noexcept {
    const std::uint32_t* keys = index.keys().data();
    if (number <= keys[0]) return 0;
    const std::size_t guess = (number - keys[0]) / kPageBands;
    const std::size_t n = index.size();
    if (guess < n && keys[guess] <= number && (guess + 1 == n || number < keys[guess + 1]))
        return guess;
    return index.floor(number);
}

// Where band `number` is or would go in `page`: tried at its distance from
// the page's first band (bands without a gap) before a search.
[[gnu::always_inline]] inline std::size_t band_in_page(const BandPage& page,
                                                       std::uint32_t number) noexcept {
    const std::size_t guess = std::size_t(number) - page.keys[0];
    if (guess < page.size() && page.keys[guess] == number) return guess;
    return page.lower(number);
}

// Where a walk from band `number` starts: the page that holds or would hold
// it, and its place in that page (possibly past the page's last band). The
// guesses of the point reads first: the first band of a walk is found as
// fast as a cell.
[[gnu::always_inline]] inline void walk_start(const BandIndex& index, std::uint32_t number,
                                              std::size_t& page, std::size_t& band) noexcept {
    page = page_of(index, number);
    band = band_in_page(index.page(page), number);
}

}  // namespace

CellCursor::CellCursor(const BandIndex* index, const RangeRef& range, LeafFilter wanted) noexcept
    : index_(index),
      wanted_(wanted),
      r0_(range.start.row),
      c0_(range.start.col),
      r1_(range.end.row),
      c1_(range.end.col) {
    if (!index || index->empty() || r0_ > r1_ || c0_ > c1_) return;
    walk_start(*index, Band::number_of(r0_), page_, band_);
    done_ = false;
    if (open_band()) {
        settle();
    } else {
        done_ = true;
    }
}

namespace {

// The band at (page, band) of `index` or the first one after it, with its
// number; `page` and `band` are moved onto it. None when no band is left
// with a number up to `last`.
[[gnu::always_inline]] inline const Band* band_from(const BandIndex& index, std::size_t& page,
                                                    std::size_t& band, std::uint32_t last,
                                                    std::uint32_t& number) noexcept {
    for (;;) {
        if (page >= index.size()) return nullptr;
        const BandPage& p = index.page(page);
        if (band >= p.size()) {
            ++page;
            band = 0;
            continue;
        }
        number = p.keys[band];
        if (number > last) return nullptr;
        return p.items[band].get();
    }
}

}  // namespace

bool CellCursor::open_band() noexcept {
    std::uint32_t number = 0;
    const Band* band = band_from(*index_, page_, band_, Band::number_of(r1_), number);
    if (band == nullptr) return false;
    band_ptr_ = band;
    base_ = Band::first_row(number);
    seek(Band::key(r0_ > base_ ? r0_ - base_ : 0, c0_));
    return true;
}

void CellCursor::seek(std::uint64_t key) noexcept {
    if (key == 0) {  // the band's first cell: no search
        load_leaf(0, 0);
        return;
    }
    const Band::Pos at = band_ptr_->lower_bound(key);
    load_leaf(at.leaf, at.slot);
}

void CellCursor::load_leaf(std::uint32_t leaf, std::uint32_t slot) noexcept {
    leaf_ = leaf;
    i_ = slot;
    if (leaf < band_ptr_->leaf_count()) {
        const Band::Leaf& l = band_ptr_->leaf(leaf);
        slots_ = l.slots.data();
        formulas_ = l.formulas_from(0);
        styles_ = l.styles_from(0);
        // A leaf not wanted is as if empty: the walk goes on to the next.
        n_ = wanted_ && !wanted_(l) ? 0 : l.size();
    } else {
        n_ = 0;
    }
}

// A few columns stored beside the rectangle are passed slot by slot, which
// beats a search of the band: the common case of a column read out of a
// table of a few columns.
bool CellCursor::step_within_row(std::uint32_t col) noexcept {
    const std::uint32_t stop = std::min(n_, i_ + kStepSlots);
    std::uint32_t j = i_ + 1;
    const std::uint32_t row = slots_[i_].row();
    while (j < stop && slots_[j].row() == row && slots_[j].col() < col) ++j;
    if (j == stop && j != n_) return false;
    i_ = j;
    return true;
}

bool CellCursor::step_past_row() noexcept {
    const std::uint32_t stop = std::min(n_, i_ + kStepSlots);
    std::uint32_t j = i_ + 1;
    const std::uint32_t row = slots_[i_].row();
    while (j < stop && slots_[j].row() == row) ++j;
    if (j == stop && j != n_) return false;
    i_ = j;
    return true;
}

void CellCursor::settle() noexcept {
    for (;;) {
        if (i_ < n_) {
            const std::uint32_t r = base_ + slots_[i_].row();
            const std::uint32_t c = slots_[i_].col();
            if (r > r1_) break;
            if (c < c0_) {
                if (!step_within_row(c0_)) seek(Band::key(r - base_, c0_));
                continue;
            }
            if (c > c1_) {
                if (r == r1_) break;
                if (!step_past_row()) seek(Band::key(r - base_ + 1, c0_));
                continue;
            }
            return;
        }
        if (leaf_ + 1 < band_ptr_->leaf_count()) {
            load_leaf(leaf_ + 1, 0);
            continue;
        }
        ++band_;
        if (!open_band()) break;
    }
    done_ = true;
}

LeafWalk::LeafWalk(const BandIndex* index, std::uint32_t r0, std::uint32_t r1) noexcept
    : index_(index), last_band_(Band::number_of(r1)) {
    if (!index || index->empty() || r0 > r1) return;
    walk_start(*index, Band::number_of(r0), page_, band_);
    open_band();
}

void LeafWalk::open_band() noexcept {
    std::uint32_t number = 0;
    for (;;) {
        band_ptr_ = band_from(*index_, page_, band_, last_band_, number);
        if (band_ptr_ == nullptr || band_ptr_->leaf_count() > 0) break;
        ++band_;  // never kept so; be safe if it were
    }
    base_ = Band::first_row(number);
    leaf_ = 0;
}

void LeafWalk::next() noexcept {
    if (++leaf_ < band_ptr_->leaf_count()) return;
    ++band_;
    open_band();
}

namespace {
constexpr std::uint32_t kSeekSteps = 8;
}  // namespace

std::uint32_t seek_in_leaf(const BandLeaf& leaf, std::uint32_t from, std::uint64_t key) noexcept {
    const std::uint32_t stop = std::min(leaf.size(), from + kSeekSteps);
    for (std::uint32_t j = from + 1; j < stop; ++j)
        if (leaf.key(j) >= key) return j;
    if (stop == leaf.size()) return stop;
    return leaf.lower_bound(key);
}

template <class Edit>
void BandIndex::regroup_from(std::size_t first, Edit&& edit) {
    // The handles of the groups from `first` on, edited, then laid into
    // groups again; the groups before stay shared.
    std::vector<Rc<BandPage>> pages;
    for (std::size_t g = first; g < groups.size(); ++g)
        for (const Rc<BandPage>& page : groups[g]->pages) pages.push_back(page);
    groups.resize(first);
    edit(pages);
    for (std::size_t at = 0; at < pages.size(); at += kGroupPages) {
        Rc<PageGroup> group = Rc<PageGroup>::make();
        auto& into = group.make_mut().pages;
        const std::size_t end = std::min(pages.size(), at + kGroupPages);
        into.assign(std::make_move_iterator(pages.begin() + static_cast<std::ptrdiff_t>(at)),
                    std::make_move_iterator(pages.begin() + static_cast<std::ptrdiff_t>(end)));
        groups.push_back(std::move(group));
    }
}

void BandIndex::insert(std::size_t at, std::uint32_t key, Rc<BandPage> page) {
    std::vector<std::uint32_t>& keys = keys_mut();
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
    if (at + 1 == keys.size()) {
        // A page past the last (the usual order of a fill): into the last
        // group while it has room, else a group of its own.
        if (at % kGroupPages != 0) {
            groups.back().make_mut().pages.push_back(std::move(page));
        } else {
            Rc<PageGroup> group = Rc<PageGroup>::make();
            group.make_mut().pages.push_back(std::move(page));
            groups.push_back(std::move(group));
        }
        return;
    }
    regroup_from(at / kGroupPages, [&](std::vector<Rc<BandPage>>& pages) {
        pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(at % kGroupPages),
                     std::move(page));
    });
}

void BandIndex::erase(std::size_t at) {
    std::vector<std::uint32_t>& keys = keys_mut();
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
    regroup_from(at / kGroupPages, [&](std::vector<Rc<BandPage>>& pages) {
        pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(at % kGroupPages));
    });
}

}  // namespace detail

using detail::band_in_page;
using detail::page_of;

// ---------------------------------------------------------------------------
// Reading

namespace {

// The band under `number`, or none. Inline in the point reads.
[[gnu::always_inline]] inline const Band* find_band(const detail::BandIndex* index,
                                                    std::uint32_t number) noexcept {
    if (!index) return nullptr;
    const detail::BandPage& page = index->page(page_of(*index, number));
    const std::size_t i = band_in_page(page, number);
    return i < page.size() && page.keys[i] == number ? page.items[i].get() : nullptr;
}

}  // namespace

const Band* CellStore::band(std::uint32_t number) const noexcept {
    return find_band(index_.get(), number);
}

std::vector<std::uint32_t> CellStore::band_numbers() const {
    std::vector<std::uint32_t> numbers;
    if (!index_) return numbers;
    for (std::size_t p = 0; p < index_->size(); ++p)
        numbers.insert(numbers.end(), index_->page(p).keys.begin(), index_->page(p).keys.end());
    return numbers;
}

detail::CellPlace CellStore::place(std::uint32_t row, std::uint32_t col) const noexcept {
    const Band* b = find_band(index_.get(), Band::number_of(row));
    return b ? b->place(row & Band::kRowMask, col) : detail::CellPlace{};
}

bool CellStore::has_content(std::uint32_t row, std::uint32_t col) const noexcept {
    const CellPtr cell = get(row, col);
    return cell && (!cell->value.is_empty() || cell->has_formula());
}

std::optional<RangeRef> CellStore::extent() const noexcept {
    if (!index_) return std::nullopt;
    const detail::BandPage& last_page = index_->page(index_->size() - 1);
    const Band& first = *index_->page(0).items.front();
    const Band& last = *last_page.items.back();
    const std::uint32_t first_row =
        Band::first_row(index_->keys().front()) + first.leaf(0).front_row();
    const std::uint32_t last_row =
        Band::first_row(last_page.keys.back()) + last.leaf(last.leaf_count() - 1).back_row();
    std::uint32_t min_col = UINT32_MAX;
    std::uint32_t max_col = 0;
    for (std::size_t p = 0; p < index_->size(); ++p) {
        for (const auto& band : index_->page(p).items) {
            for (std::uint32_t l = 0; l < band->leaf_count(); ++l) {
                const Band::Leaf& leaf = band->leaf(l);
                min_col = std::min(min_col, leaf.min_col);
                max_col = std::max(max_col, leaf.max_col);
            }
        }
    }
    return RangeRef{{first_row, min_col}, {last_row, max_col}};
}

ColumnRun CellStore::column_run_end(std::uint32_t start_row, std::uint32_t col,
                                    std::uint32_t end_row) const noexcept {
    ColumnRun run;
    if (start_row > end_row) return run;
    std::uint32_t r = start_row;
    for (;;) {
        const Band* b = band(Band::number_of(r));
        if (!b) return run;
        const std::uint32_t stop = std::min(end_row, r | Band::kRowMask);
        for (;; ++r) {
            const CellPtr cell = b->find(r & Band::kRowMask, col);
            if (!cell || cell->value.is_empty()) return run;
            run = {true, r};
            if (r == stop) break;
        }
        if (stop == end_row) return run;
        r = stop + 1;
    }
}

// ---------------------------------------------------------------------------
// Writing

Band& CellStore::own_band(std::uint32_t number) {
    if (!index_) index_ = Rc<detail::BandIndex>::make();
    detail::BandIndex& index = index_.make_mut();
    // Writes come in runs into one band: try where the last write went.
    if (hint_page_ < index.size()) {
        const detail::BandPage& page = index.page(hint_page_);
        if (hint_band_ < page.size() && page.keys[hint_band_] == number) {
            return index.item_mut(hint_page_).make_mut().items[hint_band_].make_mut();
        }
    }
    if (index.empty()) {
        Rc<detail::BandPage> page = Rc<detail::BandPage>::make();
        page.make_mut().insert(0, number, Rc<Band>::make());
        index.insert(0, number, std::move(page));
        hint_page_ = hint_band_ = 0;
        return index.item_mut(0).make_mut().items[0].make_mut();
    }
    std::size_t pi = page_of(index, number);
    detail::BandPage* page = &index.item_mut(pi).make_mut();
    std::size_t bi = band_in_page(*page, number);
    if (bi < page->size() && page->keys[bi] == number) {
        hint_page_ = pi;
        hint_band_ = bi;
        return page->items[bi].make_mut();
    }

    if (page->size() == detail::kPageBands) {
        Rc<detail::BandPage> tail = Rc<detail::BandPage>::make();
        if (bi == page->size() && pi + 1 == index.size()) {
            // Bands added past the last full page (the usual order of a fill)
            // start a new page.
            tail.make_mut().insert(0, number, Rc<Band>::make());
            index.insert(pi + 1, number, std::move(tail));
            hint_page_ = pi + 1;
            hint_band_ = 0;
            return index.item_mut(pi + 1).make_mut().items[0].make_mut();
        }
        const std::size_t half = detail::kPageBands / 2;
        page->split_into(half, tail.make_mut());
        const std::uint32_t tail_first = tail->keys.front();
        index.insert(pi + 1, tail_first, std::move(tail));
        if (bi > half) {
            pi += 1;
            bi -= half;
            page = &index.item_mut(pi).make_mut();
        }
    }
    page->insert(bi, number, Rc<Band>::make());
    if (bi == 0) index.keys_mut()[pi] = number;
    hint_page_ = pi;
    hint_band_ = bi;
    return page->items[bi].make_mut();
}

void CellStore::erase_band(std::uint32_t number) {
    detail::BandIndex& index = index_.make_mut();
    const std::size_t pi = page_of(index, number);
    detail::BandPage& page = index.item_mut(pi).make_mut();
    const std::size_t bi = band_in_page(page, number);
    page.erase(bi);
    if (page.empty()) {
        index.erase(pi);
    } else if (bi == 0) {
        index.keys_mut()[pi] = page.keys.front();
    }
    if (index.empty()) index_ = {};
}

void CellStore::replace_band(std::uint32_t number, Band&& band) {
    if (band.empty()) {
        if (const Band* old = this->band(number)) {
            len_ -= old->size();
            erase_band(number);
        }
        return;
    }
    Band& slot = own_band(number);
    len_ -= slot.size();
    slot = std::move(band);
    len_ += slot.size();
}

void CellStore::adopt_bands(CellStore&& other) {
    if (!other.index_) return;
    if (!index_) {
        *this = std::move(other);
        other = CellStore();
        return;
    }
    detail::BandIndex& pages = other.index_.make_mut();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        detail::BandPage& page = pages.item_mut(p).make_mut();
        for (std::size_t b = 0; b < page.size(); ++b) {
            Band& slot = own_band(page.keys[b]);
            len_ -= slot.size();
            slot = std::move(page.items[b].make_mut());
            len_ += slot.size();
        }
    }
    other = CellStore();
}

bool CellStore::update(std::uint32_t row, std::uint32_t col, FunctionRef<void(Cell&)> edit) {
    if (!get(row, col)) return false;
    return own_band(Band::number_of(row)).update(row & Band::kRowMask, col, edit);
}

namespace {

// Asks for the slots of the leaf that holds (row, col), when one does, ahead
// of the copy a write into a shared version makes of that leaf: the copy
// reads them whole, after the index, group, page and band on the way down
// are copied, and fetched now their misses overlap those copies' instead of
// following them. A point read has just walked the same path, so finding
// the leaf again misses nothing.
void prefetch_leaf_slots(const CellStore& store, std::uint32_t row, std::uint32_t col) noexcept {
    const detail::CellPlace at = store.place(row, col);
    if (!at.leaf) return;
    const auto* first = reinterpret_cast<const char*>(at.leaf->slots.data());
    const std::size_t bytes = at.leaf->slots.size() * sizeof(detail::BandSlot);
    for (std::size_t b = 0; b < bytes; b += 64) __builtin_prefetch(first + b, 0, 3);
}

}  // namespace

void CellStore::set(std::uint32_t row, std::uint32_t col, Cell cell) {
    if (col >= Band::kColumnLimit) return;  // nowhere to keep it, and no cell there
    cell.value = finite_value(std::move(cell.value));
    if (cell.is_blank()) {
        remove(row, col);
        return;
    }
    // The first write into a version that shares its index copies the path
    // down to the cell; later writes find it their own.
    if (index_.use_count() > 1) prefetch_leaf_slots(*this, row, col);
    if (own_band(Band::number_of(row)).put(row & Band::kRowMask, col, std::move(cell))) ++len_;
}

std::optional<Cell> CellStore::remove(std::uint32_t row, std::uint32_t col) {
    if (!get(row, col)) return std::nullopt;
    const std::uint32_t number = Band::number_of(row);
    Band& b = own_band(number);
    std::optional<Cell> cell = b.take(row & Band::kRowMask, col);
    if (b.empty()) erase_band(number);
    --len_;
    return cell;
}

namespace {

// Calls fn(first, count, band) for each run of `writes` in one band that the
// store holds, in order, until fn answers false.
template <class F>
void for_each_band_run(const CellStore& store, std::span<const ValueWrite> writes, F&& fn) {
    std::size_t i = 0;
    while (i < writes.size()) {
        const std::uint32_t number = Band::number_of(writes[i].row);
        std::size_t j = i + 1;
        while (j < writes.size() && Band::number_of(writes[j].row) == number) ++j;
        if (const Band* b = store.band(number); b && !fn(i, j - i, number, *b)) return;
        i = j;
    }
}

}  // namespace

namespace {

// The writes as they are stored: a write whose value holds a NaN or an
// infinity (core/finite_value.h) replaced by one of its finite form, kept in
// `kept`. A batch without one (nearly every batch) comes back uncopied.
class FiniteWrites {
  public:
    explicit FiniteWrites(std::span<const ValueWrite> writes) : writes_(writes) {
        const auto non_finite = [](const ValueWrite& w) { return holds_non_finite(*w.value); };
        const auto first = std::find_if(writes.begin(), writes.end(), non_finite);
        if (first == writes.end()) return;
        // Reserved first: the writes point into it.
        kept_.reserve(static_cast<std::size_t>(std::count_if(first, writes.end(), non_finite)));
        copy_.assign(writes.begin(), writes.end());
        for (ValueWrite& w : copy_) {
            if (!non_finite(w)) continue;
            kept_.push_back(finite_value(*w.value));
            w.value = &kept_.back();
        }
        writes_ = copy_;
    }
    FiniteWrites(const FiniteWrites&) = delete;
    FiniteWrites& operator=(const FiniteWrites&) = delete;

    std::span<const ValueWrite> writes() const noexcept { return writes_; }

  private:
    std::span<const ValueWrite> writes_;
    std::vector<ValueWrite> copy_;
    std::vector<Value> kept_;
};

}  // namespace

std::size_t CellStore::first_change(std::span<const ValueWrite> given) const {
    const FiniteWrites finite(given);
    const std::span<const ValueWrite> writes = finite.writes();
    std::size_t found = writes.size();
    for_each_band_run(*this, writes,
                      [&](std::size_t first, std::size_t count, std::uint32_t, const Band& b) {
                          const std::size_t j = b.first_change(writes.subspan(first, count));
                          if (j == count) return true;
                          found = first + j;
                          return false;
                      });
    return found;
}

std::uint64_t CellStore::assign_values(std::span<const ValueWrite> given) {
    const FiniteWrites finite(given);
    const std::span<const ValueWrite> writes = finite.writes();
    std::uint64_t written = 0;
    for_each_band_run(
        *this, writes,
        [&](std::size_t first, std::size_t count, std::uint32_t number, const Band& b) {
            const std::span<const ValueWrite> run = writes.subspan(first, count);
            // A band copied only when a value in it changes.
            if (const std::size_t from = b.first_change(run); from < count) {
                written += own_band(number).assign_values(run.subspan(from));
            }
            return true;
        });
    return written;
}

Band* CellStore::band_for_writing(std::uint32_t number) {
    return band(number) != nullptr ? &own_band(number) : nullptr;
}

std::vector<std::pair<CellRef, Cell>> CellStore::take_range(const RangeRef& range) {
    std::vector<std::pair<CellRef, Cell>> taken;
    if (!index_ || range.end.row < range.start.row || range.end.col < range.start.col) return taken;
    const std::uint32_t c0 = range.start.col, c1 = range.end.col;
    const std::uint32_t first_band = Band::number_of(range.start.row);
    const std::uint32_t last_band = Band::number_of(range.end.row);
    // The bands the rows meet, found through the index: a range may reach
    // far past the stored rows (a shift takes everything below a line).
    std::vector<std::uint32_t> numbers;
    std::size_t at_most = 0;
    for (std::size_t p = page_of(*index_, first_band); p < index_->size(); ++p) {
        const detail::BandPage& page = index_->page(p);
        if (page.keys.front() > last_band) break;
        for (std::size_t b = 0; b < page.size(); ++b) {
            if (page.keys[b] < first_band || page.keys[b] > last_band) continue;
            numbers.push_back(page.keys[b]);
            at_most += page.items[b]->size();
        }
    }
    taken.reserve(at_most);
    std::vector<CellRef> positions;
    for (const std::uint32_t number : numbers) {
        if (const Band* b = band(number)) {
            const std::uint32_t base = Band::first_row(number);
            const std::uint32_t last_row = base + Band::kRowMask;
            // A band the range holds whole, rows and every cell's column,
            // leaves as one: its cells are copied out and the band dropped,
            // without opening (and, while an older version shares it,
            // copying) its leaves one removal at a time.
            bool whole = range.start.row <= base && last_row <= range.end.row;
            if (whole)
                b->for_each([&](std::uint32_t, std::uint32_t col, CellView) {
                    whole = whole && col >= c0 && col <= c1;
                });
            if (whole) {
                b->for_each([&](std::uint32_t r, std::uint32_t col, CellView cell) {
                    taken.emplace_back(CellRef{base + r, col}, cell);
                });
                len_ -= b->size();
                erase_band(number);
            } else {
                positions.clear();
                const RangeRef part{{std::max(range.start.row, base), c0},
                                    {std::min(range.end.row, last_row), c1}};
                for (const StoredCell& c : range_iter(part)) positions.push_back({c.row, c.col});
                // Taken from the last to the first, so that each leaf loses
                // cells at its end instead of shifting its remaining cells
                // once per removal.
                const std::size_t from = taken.size();
                for (auto at = positions.rbegin(); at != positions.rend(); ++at)
                    taken.emplace_back(*at, *remove(at->row, at->col));
                std::reverse(taken.begin() + static_cast<std::ptrdiff_t>(from), taken.end());
            }
        }
    }
    return taken;
}

std::uint64_t CellStore::drop_outside_grid() {
    Rc<detail::BandIndex> old = std::move(index_);
    len_ = 0;
    if (!old) return 0;
    // A store that alone holds its bands lets go of each one after walking
    // it, so the rebuild never holds two full copies.
    const bool release_as_walked = old.use_count() == 1;
    std::uint64_t dropped = 0;
    const std::size_t pages = old->size();
    for (std::size_t p = 0; p < pages; ++p) {
        const detail::BandPage& page = old->page(p);
        for (std::size_t b = 0; b < page.size(); ++b) {
            const std::uint32_t base = Band::first_row(page.keys[b]);
            page.items[b]->for_each([&](std::uint32_t r, std::uint32_t col, CellView cell) {
                const std::uint32_t row = base + r;
                if (!CellRef{row, col}.on_grid()) {
                    ++dropped;
                } else {
                    set(row, col, cell.copy());
                }
            });
        }
        if (release_as_walked) old.make_mut().item_mut(p) = {};
    }
    return dropped;
}

}  // namespace calvix::model
