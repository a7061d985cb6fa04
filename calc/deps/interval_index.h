// calc/deps/interval_index.h — IntervalIndex: the row spans filed under one key of
// the dependency index (one column of a sheet, or one sheet's wide areas),
// answering "which spans overlap rows a to b" without scanning them all.
//
// Holds the formulas filed one by one (a rebuild files its ranges by runs,
// calc/deps/run_index.h). The spans live in a sorted array with a max-end
// tree over it (calc/deps/max_end_tree.h), so a query is a binary search
// plus a pruned descent. Changes between rebuilds
// are cheap: a removal sets a flag on the sorted entry, an addition that is
// not a flagged entry coming back goes to a small hash set (`added`). The
// array is rebuilt only past fixed thresholds, so editing one formula does not
// rebuild a column's whole index; every query honours both kinds of change.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/max_end_tree.h"

namespace calvix::calc {

// One filed span: rows and (for a wide area) columns, and the formula cell
// that reads them. Column entries leave the columns 0. Ordered by every
// field in this order.
struct IntervalEntry {
    std::uint32_t start_row = 0;
    std::uint32_t end_row = 0;
    std::uint32_t start_col = 0;
    std::uint32_t end_col = 0;
    CellKey formula;

    friend auto operator<=>(const IntervalEntry&, const IntervalEntry&) = default;
};

class IntervalIndex {
  public:
    // An index rebuilds its sorted array when more entries than this were
    // added since the last rebuild, or more than max(this, half the array)
    // were removed.
    static constexpr std::size_t kRebuildThreshold = 32;

    // Files the entry (clearing its removed flag when it is in the array).
    void add(const IntervalEntry& entry);
    // Withdraws the entry; nothing when it is not filed.
    void remove(const IntervalEntry& entry);

    enum class Upkeep { Kept, Rebuilt, Drop };
    // Rebuilds the array when the thresholds are passed; answers Drop when
    // the index holds nothing (every array entry removed, nothing added),
    // which tells the owner to drop it.
    Upkeep rebuild_if_needed();

    // Calls fn(entry) for every filed entry with start row <= b and end row
    // >= a: first the added ones, then the array's in sorted order.
    template <class F>
    void query(std::uint32_t a, std::uint32_t b, F&& fn) const;

    // -- Inspection (tests and accounting) --
    std::size_t sorted_size() const noexcept { return sorted_.size(); }
    std::size_t added_size() const noexcept { return added_count_; }
    std::size_t removed_count() const noexcept { return removed_count_; }
    // The filed entries (array entries not removed, then added ones), sorted.
    std::vector<IntervalEntry> entries() const;
    std::size_t bytes() const noexcept;

  private:
    // Position of the entry in sorted_, or npos.
    std::size_t find_sorted(const IntervalEntry& entry) const noexcept;
    // Clears the flags and the added set and builds the max-end tree over sorted_.
    void settle();
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The added set: open addressing over a power-of-two slot array, a slot
    // free when its formula's sheet is kFree; deletion shifts entries back.
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};
    std::size_t added_home(const IntervalEntry& e) const noexcept;
    bool added_insert(const IntervalEntry& e);
    bool added_erase(const IntervalEntry& e) noexcept;

    std::vector<IntervalEntry> sorted_;
    std::vector<std::uint8_t> removed_;
    std::size_t removed_count_ = 0;
    MaxEndTree tree_;
    std::vector<IntervalEntry> added_;  // slot array of the added set
    std::size_t added_count_ = 0;
};

template <class F>
void IntervalIndex::query(std::uint32_t a, std::uint32_t b, F&& fn) const {
    if (added_count_ > 0)
        for (const IntervalEntry& e : added_)
            if (e.formula.sheet != kFree && e.start_row <= b && e.end_row >= a) fn(e);
    // The entries that start at or before b, those of them ending at or after a.
    std::size_t lo = 0, hi = sorted_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (sorted_[mid].start_row <= b)
            lo = mid + 1;
        else
            hi = mid;
    }
    tree_.visit(lo, a, [&](std::size_t i) {
        if (!removed_[i]) fn(sorted_[i]);
    });
}

}  // namespace calvix::calc
