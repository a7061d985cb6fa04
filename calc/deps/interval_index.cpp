// calc/deps/interval_index.cpp — IntervalIndex: the sorted array with its
// max-end tree, the removed flags and the added set.
#include "calc/deps/interval_index.h"

#include <algorithm>
#include <bit>

namespace calvix::calc {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) noexcept {
    return (std::rotl(h, 5) ^ v) * 0x517CC1B727220A95ull;
}

}  // namespace

// A flagged entry is found here too, so callers look at removed_ themselves. The search relies on
// sorted_ being in full field order.
std::size_t IntervalIndex::find_sorted(const IntervalEntry& entry) const noexcept {
    const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), entry);
    return (it != sorted_.end() && *it == entry) ? static_cast<std::size_t>(it - sorted_.begin())
                                                 : npos;
}

std::size_t IntervalIndex::added_home(const IntervalEntry& e) const noexcept {
    std::uint64_t h = hash_cell_key(e.formula);
    h = mix(h, (std::uint64_t(e.start_row) << 32) | e.end_row);
    h = mix(h, (std::uint64_t(e.start_col) << 32) | e.end_col);
    // The mask works only for a non-zero power-of-two slot count, so callers must rule out an
    // empty added_ first.
    return static_cast<std::size_t>(h >> 32) & (added_.size() - 1);
}

bool IntervalIndex::added_insert(const IntervalEntry& e) {
    // At most half the slots are filled, so a probe meets a free slot and ends. With 16 slots, the
    // ninth entry gives 18 > 16 and doubles them.
    if ((added_count_ + 1) * 2 > added_.size()) {
        std::vector<IntervalEntry> old;
        old.swap(added_);
        IntervalEntry free_slot;
        free_slot.formula.sheet = kFree;
        added_.assign(std::max<std::size_t>(16, old.size() * 2), free_slot);
        for (const IntervalEntry& o : old)
            if (o.formula.sheet != kFree) {
                // The mask has changed, so each entry needs a new home; no equality test is
                // needed, as the old entries are distinct.
                std::size_t i = added_home(o);
                while (added_[i].formula.sheet != kFree) i = (i + 1) & (added_.size() - 1);
                added_[i] = o;
            }
    }
    std::size_t i = added_home(e);
    for (;; i = (i + 1) & (added_.size() - 1)) {
        if (added_[i].formula.sheet == kFree) break;
        if (added_[i] == e) return false;
    }
    added_[i] = e;
    ++added_count_;
    return true;
}

bool IntervalIndex::added_erase(const IntervalEntry& e) noexcept {
    // This also covers a slot array not yet allocated, where size() - 1 would wrap.
    if (added_count_ == 0) return false;
    const std::size_t mask = added_.size() - 1;
    std::size_t i = added_home(e);
    for (;; i = (i + 1) & mask) {
        if (added_[i].formula.sheet == kFree) return false;
        if (added_[i] == e) break;
    }
    // Shift back every later entry of the run whose home allows it.
    for (std::size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
        if (added_[j].formula.sheet == kFree) break;
        const std::size_t h = added_home(added_[j]);
        // An entry may fill the hole at i only if its probe path from h to j passes i. With i = 5
        // and j = 7, home 5 moves but home 6 stays, as its probe never meets slot 5. Wrapped, with
        // i = 15 and j = 1, home 14 moves and home 0 stays.
        const bool movable = (i <= j) ? (h <= i || h > j) : (h <= i && h > j);
        if (movable) {
            added_[i] = added_[j];
            i = j;
        }
    }
    added_[i].formula.sheet = kFree;
    --added_count_;
    return true;
}

void IntervalIndex::add(const IntervalEntry& entry) {
    const std::size_t at = find_sorted(entry);
    if (at != npos) {
        // Reviving the array entry, rather than adding a second copy, keeps an entry out of both
        // sets at once, so query reports it once.
        if (removed_[at]) {
            removed_[at] = 0;
            --removed_count_;
        }
        return;
    }
    added_insert(entry);
}

void IntervalIndex::remove(const IntervalEntry& entry) {
    const std::size_t at = find_sorted(entry);
    if (at != npos) {
        if (!removed_[at]) {
            removed_[at] = 1;
            ++removed_count_;
        }
        return;
    }
    added_erase(entry);
}

IntervalIndex::Upkeep IntervalIndex::rebuild_if_needed() {
    // With 100 array entries, a rebuild takes 33 additions or 51 removals; with 40, 33 removals
    // are enough.
    const bool rebuild = added_count_ > kRebuildThreshold ||
                         removed_count_ > std::max(kRebuildThreshold, sorted_.size() / 2);
    if (!rebuild) {
        if (removed_count_ == sorted_.size() && added_count_ == 0) return Upkeep::Drop;
        return Upkeep::Kept;
    }
    std::vector<IntervalEntry> fresh;
    fresh.reserve(sorted_.size() - removed_count_ + added_count_);
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        if (!removed_[i]) fresh.push_back(sorted_[i]);
    const std::size_t kept = fresh.size();
    for (const IntervalEntry& e : added_)
        if (e.formula.sheet != kFree) fresh.push_back(e);
    // The kept part is still in order, so only the added tail is sorted before the merge.
    std::sort(fresh.begin() + static_cast<std::ptrdiff_t>(kept), fresh.end());
    std::inplace_merge(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(kept),
                       fresh.end());
    sorted_ = std::move(fresh);
    // Must come after sorted_ is replaced, since flags and tree are sized and filled from it.
    settle();
    return Upkeep::Rebuilt;
}

void IntervalIndex::settle() {
    sorted_.shrink_to_fit();
    removed_.assign(sorted_.size(), 0);
    removed_count_ = 0;
    // Swapping with a temporary releases the slot memory, which clear() would keep.
    std::vector<IntervalEntry>().swap(added_);
    added_count_ = 0;
    // Tree leaves share positions with sorted_. Flagging a removal leaves the tree alone: a stale
    // end row only costs query a visit that the flag then filters out.
    tree_.build(sorted_.size(), [&](std::size_t i) { return sorted_[i].end_row; });
}

std::vector<IntervalEntry> IntervalIndex::entries() const {
    std::vector<IntervalEntry> out;
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        if (!removed_[i]) out.push_back(sorted_[i]);
    for (const IntervalEntry& e : added_)
        if (e.formula.sheet != kFree) out.push_back(e);
    // Slot order depends on hashes and growth, so the sort makes the result independent of edit
    // history.
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t IntervalIndex::bytes() const noexcept {
    return sizeof(*this) + sorted_.capacity() * sizeof(IntervalEntry) + removed_.capacity() +
           tree_.bytes() + added_.capacity() * sizeof(IntervalEntry);
}

}  // namespace calvix::calc
