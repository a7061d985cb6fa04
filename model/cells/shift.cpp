// model/cells/shift.cpp — moving the stored cells behind inserted and deleted rows,
// columns and cells.
//
// A shift rebuilds the bands it touches a band at a time instead of taking
// cells out and putting them back one by one: the cells that stay and the
// cells that move are read in row-major order from the old bands, which a
// shift never reorders (every moving cell moves by the same delta), merged
// and appended to new bands. A moving cell that lands on a cell that does not
// move replaces it. Bands that hold no moving cell and receive none stay the
// very same objects; the bands before and after the touched ones keep their
// pages. New coordinates are the old ones plus a signed 64-bit delta, checked
// so that they never wrap; a cell pushed off either edge of the grid is
// dropped.
#include <algorithm>
#include <limits>

#include "core/limits.h"
#include "model/cells/cell_store.h"

namespace calvix::model {

namespace {

constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();
// How many bands ahead of the one it copies a shift of whole rows starts
// fetching one.
constexpr std::size_t kBandsAhead = 8;

using BandList = std::vector<std::pair<std::uint32_t, const Band*>>;

// How a band's cells meet a filter: none pass, all pass, or each is asked.
enum class Meets { None, All, Some };

// The stored cells of a list of bands in order that `keep` passes; `meets`
// answers for a whole band (by number) first, so bands that pass or fail
// whole are never looked at a cell at a time.
template <class Meet, class Keep>
class BandCells {
  public:
    BandCells(const BandList& bands, Meet meets, Keep keep)
        : bands_(bands), meets_(meets), keep_(keep) {
        settle();
    }

    bool done() const noexcept { return b_ == bands_.size(); }
    std::size_t band_index() const noexcept { return b_; }
    std::uint32_t number() const noexcept { return bands_[b_].first; }
    std::uint32_t band_size() const noexcept { return bands_[b_].second->size(); }
    std::uint32_t row() const noexcept { return base_ + leaf_->row(i_); }
    std::uint32_t col() const noexcept { return leaf_->slots[i_].col(); }
    CellView cell() const noexcept { return leaf_->view(i_); }
    void next() noexcept {
        ++i_;
        if (all_ && i_ < leaf_->size()) return;
        settle();
    }
    // Moves to the first kept cell of the next band.
    void skip_band() noexcept {
        ++b_;
        l_ = 0;
        i_ = 0;
        settle();
    }
    // Moves to the first kept cell from row `row` (within the band) of band
    // `band` of the list on; a row past the band's last means the next band.
    void skip_to(std::size_t band, std::uint32_t row) noexcept {
        b_ = band;
        l_ = 0;
        i_ = 0;
        if (b_ < bands_.size() && row > 0) {
            if (row >= Band::kRows) {
                ++b_;
            } else {
                const Meets m = meets_(bands_[b_].first);
                if (m == Meets::None) {
                    ++b_;
                } else {
                    all_ = m == Meets::All;
                    const Band::Pos at = bands_[b_].second->lower_bound(Band::key(row, 0));
                    l_ = at.leaf;
                    i_ = at.slot;
                }
            }
        }
        settle();
    }

  private:
    void settle() noexcept {
        for (; b_ < bands_.size(); ++b_, l_ = 0, i_ = 0) {
            const Band& band = *bands_[b_].second;
            base_ = Band::first_row(bands_[b_].first);
            if (l_ == 0 && i_ == 0) {
                const Meets m = meets_(bands_[b_].first);
                if (m == Meets::None) continue;
                all_ = m == Meets::All;
            }
            for (; l_ < band.leaf_count(); ++l_, i_ = 0) {
                leaf_ = &band.leaf(l_);
                for (; i_ < leaf_->size(); ++i_) {
                    if (all_ || keep_(base_ + leaf_->row(i_), leaf_->slots[i_].col())) return;
                }
            }
        }
    }

    const BandList& bands_;
    Meet meets_;
    Keep keep_;
    std::size_t b_ = 0;
    std::uint32_t l_ = 0;
    std::uint32_t i_ = 0;
    std::uint32_t base_ = 0;
    bool all_ = false;
    const Band::Leaf* leaf_ = nullptr;
};

}  // namespace

void CellStore::move_block(const RangeRef& block, bool move_rows, std::int64_t delta) {
    if (!index_ || block.end.row < block.start.row || block.end.col < block.start.col) return;
    const std::uint32_t r0 = block.start.row, r1 = block.end.row;
    const std::uint32_t c0 = block.start.col, c1 = block.end.col;
    const std::int64_t limit = move_rows ? kLastRow : kLastCol;
    const auto in_block = [=](std::uint32_t row, std::uint32_t col) {
        return row >= r0 && row <= r1 && col >= c0 && col <= c1;
    };

    // The bands the moving cells leave and the bands they may land in.
    std::uint32_t lo = Band::number_of(r0);
    std::uint32_t hi = Band::number_of(r1);
    if (move_rows) {
        // Clipped to the grid before adding, so that the sums cannot overflow.
        const std::int64_t to_lo = delta < -std::int64_t(r0) ? 0 : std::int64_t(r0) + delta;
        const std::int64_t to_hi =
            delta > limit - std::int64_t(r1) ? limit : std::int64_t(r1) + delta;
        if (to_lo <= to_hi) {
            lo = std::min(lo, Band::number_of(static_cast<std::uint32_t>(to_lo)));
            hi = std::max(hi, Band::number_of(static_cast<std::uint32_t>(to_hi)));
        }
    }
    BandList touched;
    std::vector<const Rc<Band>*> handles;
    for (std::size_t p = index_->floor(lo); p < index_->size(); ++p) {
        const detail::BandPage& page = index_->page(p);
        if (page.keys.front() > hi) break;
        for (std::size_t b = 0; b < page.size(); ++b) {
            if (page.keys[b] < lo || page.keys[b] > hi) continue;
            touched.emplace_back(page.keys[b], page.items[b].get());
            handles.push_back(&page.items[b]);
        }
    }
    // Which bands hold a moving cell; none at all leaves the store as it was.
    // A band whose rows all lie in a block of every column moves whole, and
    // is known to without opening its leaves (a shift of rows near the top
    // of a tall sheet meets every band so).
    std::vector<char> moving(touched.size(), 0);
    bool any = false;
    std::uint64_t removed = 0;
    const bool every_col = c0 == 0 && c1 == kNoLimit;
    for (std::size_t t = 0; t < touched.size(); ++t) {
        const std::uint32_t base = Band::first_row(touched[t].first);
        const Band& band = *touched[t].second;
        removed += band.size();
        if (base > r1 || base + Band::kRowMask < r0) continue;
        if (every_col && base >= r0 && base + Band::kRowMask <= r1) {
            moving[t] = band.empty() ? 0 : 1;
            any = any || moving[t];
            continue;
        }
        for (std::uint32_t l = 0; l < band.leaf_count() && !moving[t]; ++l) {
            const Band::Leaf& leaf = band.leaf(l);
            for (std::uint32_t i = 0; i < leaf.size(); ++i) {
                if (in_block(base + leaf.row(i), leaf.slots[i].col())) {
                    moving[t] = 1;
                    break;
                }
            }
        }
        any = any || moving[t];
    }
    if (!any) return;

    // The old index stays alive while the new bands are read out of it.
    const Rc<detail::BandIndex> old = index_;
    const auto stays = [&](std::uint32_t row, std::uint32_t col) { return !in_block(row, col); };
    // Compared before adding, so that even the extreme deltas cannot
    // overflow the sum.
    const auto lands = [&](std::uint32_t row, std::uint32_t col) {
        if (!in_block(row, col)) return false;
        const std::int64_t from = move_rows ? row : col;
        return delta >= -from && delta <= limit - from;
    };
    // Bands whose rows all lie in the block, when it spans every column,
    // move whole.
    const auto rows_meet = [=](std::uint32_t number) {
        const std::uint32_t first = Band::first_row(number), last = first + Band::kRowMask;
        if (last < r0 || first > r1) return Meets::None;
        return every_col && first >= r0 && last <= r1 ? Meets::All : Meets::Some;
    };
    const auto stays_whole = [=](std::uint32_t number) {
        const Meets m = rows_meet(number);
        return m == Meets::None ? Meets::All : m == Meets::All ? Meets::None : Meets::Some;
    };
    const auto lands_whole = [=](std::uint32_t number) {
        const Meets m = rows_meet(number);
        if (m != Meets::All) return m;
        const std::int64_t first = Band::first_row(number);
        const bool all_land =
            move_rows && delta >= -first && delta <= limit - (first + Band::kRowMask);
        return all_land ? Meets::All : Meets::Some;
    };
    BandCells staying(touched, stays_whole, stays);
    BandCells moved(touched, lands_whole, lands);
    const auto moved_row = [&] {
        return move_rows ? static_cast<std::uint32_t>(moved.row() + delta) : moved.row();
    };
    const auto moved_col = [&] {
        return move_rows ? moved.col() : static_cast<std::uint32_t>(moved.col() + delta);
    };

    std::vector<std::pair<std::uint32_t, Rc<Band>>> rebuilt;
    std::uint64_t added = 0;
    // Band `number`, holding no staying cell, when every one of its rows
    // comes from a row that moves (whole rows, and the whole band lands on
    // the grid): its cells are the rows of one old band, kept as it is, or
    // the last rows of one and the first rows of the next, copied a leaf's
    // run at a time. The moving cells are passed up to the first that lands
    // further on. False (nothing done) when some row does not come so.
    const bool whole_rows = move_rows && every_col;
    const auto take_whole_rows = [&](std::uint32_t number) {
        // A moving cell lands in the band, so -2^32 < delta <= limit and
        // none of these sums overflows.
        const std::int64_t base = Band::first_row(number);
        const std::int64_t from = base - delta, to = from + Band::kRowMask;
        if (from < r0 || to > r1 || base + Band::kRowMask > limit) return false;
        const std::size_t t = moved.band_index();
        const std::uint32_t na = Band::number_of(static_cast<std::uint32_t>(from));
        const std::uint32_t nb = Band::number_of(static_cast<std::uint32_t>(to));
        if (na == nb) {
            if (touched[t].first != na) return false;
            rebuilt.emplace_back(number, *handles[t]);
            added += touched[t].second->size();
            moved.skip_to(t + 1, 0);
            return true;
        }
        const Band* upper = touched[t].first == na ? touched[t].second : nullptr;
        const std::size_t tb = upper ? t + 1 : t;
        const Band* lower =
            tb < touched.size() && touched[tb].first == nb ? touched[tb].second : nullptr;
        if (!upper && !lower) return false;
        // Rows ra..63 of the upper band become rows 0.., rows 0..ra-1 of the
        // lower one follow them.
        const std::uint32_t ra = static_cast<std::uint32_t>(from) - Band::first_row(na);
        const std::uint32_t expected = (upper ? upper->count_rows(ra, Band::kRowMask) : 0) +
                                       (lower ? lower->count_rows(0, ra - 1) : 0);
        Band next;
        if (upper) next.append_rows(*upper, ra, Band::kRowMask, -std::int32_t(ra), expected);
        if (lower) next.append_rows(*lower, 0, ra - 1, std::int32_t(Band::kRows - ra), expected);
        added += next.size();
        rebuilt.emplace_back(number, Rc<Band>::make(std::move(next)));
        moved.skip_to(tb, lower ? ra : 0);
        return true;
    };
    for (;;) {
        const bool more_staying = !staying.done();
        const bool more_moved = !moved.done();
        if (!more_staying && !more_moved) break;
        const std::uint32_t number = std::min(more_staying ? staying.number() : kNoLimit,
                                              more_moved ? Band::number_of(moved_row()) : kNoLimit);
        // A band that loses no cell and gains none is kept as it is.
        if (more_staying && staying.number() == number && !moving[staying.band_index()] &&
            !(more_moved && Band::number_of(moved_row()) == number)) {
            const std::size_t t = staying.band_index();
            rebuilt.emplace_back(number, *handles[t]);
            added += touched[t].second->size();
            staying.skip_band();
            continue;
        }
        if (whole_rows && !(more_staying && staying.number() == number)) {
            // The bands a few steps on are fetched meanwhile, a level of
            // their tree per step (see Band::prefetch).
            const std::size_t t = moved.band_index();
            if (t + kBandsAhead < touched.size())
                __builtin_prefetch(touched[t + kBandsAhead].second);
            for (int depth = 0; depth < 3; ++depth) {
                const std::size_t ahead = t + kBandsAhead - 2 * std::size_t(depth + 1);
                if (ahead < touched.size()) touched[ahead].second->prefetch(depth);
            }
            if (take_whole_rows(number)) continue;
        }
        Band next;
        const std::uint32_t base = Band::first_row(number);
        const std::uint32_t expected =
            std::max(!staying.done() && staying.number() == number ? staying.band_size() : 0,
                     moved.done() ? 0 : moved.band_size());
        for (;;) {
            const bool s = !staying.done() && staying.number() == number;
            const bool m = !moved.done() && Band::number_of(moved_row()) == number;
            if (!s && !m) break;
            if (m) {
                const std::uint64_t mk = Band::key(moved_row() - base, moved_col());
                const std::uint64_t sk = s ? Band::key(staying.row() - base, staying.col()) : 0;
                if (!s || mk <= sk) {
                    if (s && mk == sk) staying.next();  // replaced by the moving cell
                    next.append(moved_row() - base, moved_col(), moved.cell(), expected);
                    moved.next();
                    continue;
                }
            }
            next.append(staying.row() - base, staying.col(), staying.cell(), expected);
            staying.next();
        }
        added += next.size();
        rebuilt.emplace_back(number, Rc<Band>::make(std::move(next)));
    }
    replace_bands(lo, hi, std::move(rebuilt));
    len_ = len_ - removed + added;
}

void CellStore::replace_bands(std::uint32_t lo, std::uint32_t hi,
                              std::vector<std::pair<std::uint32_t, Rc<Band>>> bands) {
    // Pages wholly before or after [lo, hi] are kept; the bands of the pages
    // that reach into it, outside it, join the new bands in new pages.
    const detail::BandIndex& old = *index_;
    std::vector<std::uint32_t> keys;
    std::vector<Rc<detail::BandPage>> pages;
    std::vector<std::pair<std::uint32_t, Rc<Band>>> loose;
    std::size_t p = 0;
    for (; p < old.size(); ++p) {
        const detail::BandPage& page = old.page(p);
        if (page.keys.back() >= lo) break;
        keys.push_back(old.keys()[p]);
        pages.push_back(old.item(p));
    }
    bool placed = false;
    const auto place_new = [&] {
        if (placed) return;
        placed = true;
        for (auto& band : bands) loose.push_back(std::move(band));
    };
    for (; p < old.size(); ++p) {
        const detail::BandPage& page = old.page(p);
        if (page.keys.front() > hi) break;
        for (std::size_t b = 0; b < page.size(); ++b) {
            if (page.keys[b] < lo) {
                loose.emplace_back(page.keys[b], page.items[b]);
            } else if (page.keys[b] > hi) {
                place_new();
                loose.emplace_back(page.keys[b], page.items[b]);
            }
        }
    }
    place_new();
    for (std::size_t at = 0; at < loose.size(); at += detail::kPageBands) {
        Rc<detail::BandPage> page = Rc<detail::BandPage>::make();
        detail::BandPage& into = page.make_mut();
        const std::size_t end = std::min(loose.size(), at + detail::kPageBands);
        for (std::size_t i = at; i < end; ++i)
            into.insert(into.size(), loose[i].first, std::move(loose[i].second));
        keys.push_back(into.keys.front());
        pages.push_back(std::move(page));
    }
    for (; p < old.size(); ++p) {
        keys.push_back(old.keys()[p]);
        pages.push_back(old.item(p));
    }
    if (pages.empty()) {
        index_ = {};
        return;
    }
    Rc<detail::BandIndex> index = Rc<detail::BandIndex>::make();
    detail::BandIndex& into = index.make_mut();
    into.keys_mut() = std::move(keys);
    for (std::size_t at = 0; at < pages.size(); at += detail::BandIndex::kGroupPages) {
        Rc<detail::PageGroup> group = Rc<detail::PageGroup>::make();
        auto& held = group.make_mut().pages;
        const std::size_t end = std::min(pages.size(), at + detail::BandIndex::kGroupPages);
        held.assign(std::make_move_iterator(pages.begin() + static_cast<std::ptrdiff_t>(at)),
                    std::make_move_iterator(pages.begin() + static_cast<std::ptrdiff_t>(end)));
        into.groups.push_back(std::move(group));
    }
    index_ = std::move(index);
    hint_page_ = hint_band_ = 0;
}

void CellStore::move_columns(std::uint32_t first, std::uint32_t count, std::uint32_t to) {
    if (!index_ || count == 0 || first == to) return;
    if (std::uint64_t(first) + count > kMaxCols || std::uint64_t(to) + count > kMaxCols) return;
    // Each row is laid out again in four runs: the columns before the ones
    // that move, the two groups that trade places (in their new order) and
    // the columns after.
    struct Group {
        std::uint32_t from, last;
        std::int64_t delta;
    };
    const bool right = to > first;
    const std::uint32_t lo = std::min(first, to);
    const std::uint32_t hi = std::max(first, to) + count - 1;
    const Group block{first, first + count - 1, std::int64_t(to) - std::int64_t(first)};
    const Group between = right ? Group{first + count, to + count - 1, -std::int64_t(count)}
                                : Group{to, first - 1, std::int64_t(count)};
    const Group& lead = right ? between : block;
    const Group& trail = right ? block : between;

    std::vector<std::pair<std::uint32_t, Rc<Band>>> bands;
    // The cells of a band in order: their leaf and slot.
    struct Slot {
        const Band::Leaf* leaf;
        std::uint32_t i;
        std::uint32_t col() const noexcept { return leaf->slots[i].col(); }
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> rows;
    bool any = false;
    for (std::size_t p = 0; p < index_->size(); ++p) {
        const detail::BandPage& page = index_->page(p);
        for (std::size_t b = 0; b < page.size(); ++b) {
            const Band& band = *page.items[b];
            slots.clear();
            rows.clear();
            bool touched = false;
            for (std::uint32_t l = 0; l < band.leaf_count(); ++l) {
                const Band::Leaf& leaf = band.leaf(l);
                for (std::uint32_t i = 0; i < leaf.size(); ++i) {
                    touched = touched || (leaf.slots[i].col() >= lo && leaf.slots[i].col() <= hi);
                    slots.push_back({&leaf, i});
                    rows.push_back(leaf.row(i));
                }
            }
            if (!touched) {
                bands.emplace_back(page.keys[b], page.items[b]);
                continue;
            }
            any = true;
            Band next;
            const auto emit = [&](std::size_t s, std::size_t e, std::uint32_t from,
                                  std::uint32_t last, std::int64_t delta) {
                for (std::size_t i = s; i < e; ++i) {
                    const std::uint32_t col = slots[i].col();
                    if (col < from || col > last) continue;
                    next.append(rows[i], static_cast<std::uint32_t>(col + delta),
                                slots[i].leaf->view(slots[i].i), band.size());
                }
            };
            for (std::size_t s = 0; s < slots.size();) {
                std::size_t e = s + 1;
                while (e < slots.size() && rows[e] == rows[s]) ++e;
                if (lo > 0) emit(s, e, 0, lo - 1, 0);
                emit(s, e, lead.from, lead.last, lead.delta);
                emit(s, e, trail.from, trail.last, trail.delta);
                if (hi < kNoLimit) emit(s, e, hi + 1, kNoLimit, 0);
                s = e;
            }
            bands.emplace_back(page.keys[b], Rc<Band>::make(std::move(next)));
        }
    }
    if (any) replace_bands(0, kNoLimit, std::move(bands));
}

void CellStore::shift_rows(std::uint32_t at_row, std::int64_t delta) {
    move_block({{at_row, 0}, {kNoLimit, kNoLimit}}, true, delta);
}

void CellStore::shift_columns(std::uint32_t at_col, std::int64_t delta) {
    move_block({{0, at_col}, {kNoLimit, kNoLimit}}, false, delta);
}

void CellStore::shift_rows_in_columns(std::uint32_t col_a, std::uint32_t col_b,
                                      std::uint32_t at_row, std::int64_t delta) {
    const RangeRef block{{std::min(at_row, kLastRow), std::min(col_a, col_b)},
                         {std::max(at_row, kLastRow), std::max(col_a, col_b)}};
    move_block(block, true, delta);
}

void CellStore::shift_columns_in_rows(std::uint32_t row_a, std::uint32_t row_b,
                                      std::uint32_t at_col, std::int64_t delta) {
    const RangeRef block{{std::min(row_a, row_b), std::min(at_col, kLastCol)},
                         {std::max(row_a, row_b), std::max(at_col, kLastCol)}};
    move_block(block, false, delta);
}

}  // namespace calvix::model
