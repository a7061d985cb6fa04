// calc/pass/key_stretches.cpp — the runs a line's lookups read and the
// indexes over them.
#include "calc/pass/key_stretches.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace calvix::calc {

// Remembers which runs of positions have been read and holds indexes over some of them, both in
// maps ordered by first position, with both ends inclusive. note merges reads into runs and
// reports a run once reads overlap; covering, overlapping and indexed_inside query the indexes,
// and keep replaces those a new one takes over. A find answers relative to the range asked, which
// must lie inside the indexed stretch: over stretch 10 to 50, a match at 25 for range 20 to 30
// gives 5.
std::optional<std::size_t> StretchIndex::find(const Value& wanted, bool backward,
                                              const KeyStretch& range) const {
    const std::size_t from = range.first - stretch.first;
    const std::optional<std::size_t> at =
        index.find_between(wanted, backward, from, range.last - stretch.first);
    if (!at) return std::nullopt;
    return *at - from;
}

std::shared_ptr<const StretchIndex> KeyStretches::covering(const KeyStretch& range) const {
    // Kept stretches never overlap: only the last one starting at or before
    // the range can hold it.
    auto it = indexes_.upper_bound(range.first);
    if (it == indexes_.begin()) return nullptr;
    --it;
    return it->second->stretch.holds(range) ? it->second : nullptr;
}

std::shared_ptr<const StretchIndex> KeyStretches::overlapping(const KeyStretch& range) const {
    const auto it = indexes_.upper_bound(range.first);
    if (it != indexes_.begin())
        if (const auto before = std::prev(it); before->second->stretch.last >= range.first)
            return before->second;
    return it != indexes_.end() && it->first <= range.last ? it->second : nullptr;
}

// With runs 1-5 and 8-10 kept, noting 6-9 merges all into 1-10 and returns it, since 8-9 was read
// before; noting 6-7 also merges them but returns none, as touching is not rereading.
std::optional<KeyStretch> KeyStretches::note(const KeyStretch& range) {
    KeyStretch run = range;
    bool again = false;
    // From the last run starting at or before the range: runs that overlap
    // it or touch it merge into one.
    auto it = read_.upper_bound(range.first);
    if (it != read_.begin()) {
        const auto before = std::prev(it);
        // Widened to 64 bits so that adding 1 to the highest position cannot wrap to 0.
        if (std::uint64_t{before->second} + 1 >= range.first) it = before;
    }
    while (it != read_.end() && it->first <= std::uint64_t{range.last} + 1) {
        again = again || (it->first <= range.last && it->second >= range.first);
        run.first = std::min(run.first, it->first);
        run.last = std::max(run.last, it->second);
        it = read_.erase(it);
    }
    read_.emplace(run.first, run.last);
    if (!again) return std::nullopt;
    return run;
}

std::uint64_t KeyStretches::indexed_inside(const KeyStretch& stretch) const {
    std::uint64_t largest = 0;
    for (auto it = indexes_.lower_bound(stretch.first);
         it != indexes_.end() && it->first <= stretch.last; ++it)
        if (stretch.holds(it->second->stretch))
            largest = std::max(largest, it->second->stretch.size());
    return largest;
}

// Drops only indexes that start inside the new stretch, so none starting earlier may reach into
// it. Returns their summed sizes.
std::uint64_t KeyStretches::keep(std::shared_ptr<const StretchIndex> index) {
    const KeyStretch stretch = index->stretch;
    std::uint64_t dropped = 0;
    for (auto it = indexes_.lower_bound(stretch.first);
         it != indexes_.end() && it->first <= stretch.last;) {
        dropped += it->second->stretch.size();
        it = indexes_.erase(it);
    }
    // emplace leaves an existing key untouched, so the erasing must come first.
    indexes_.emplace(stretch.first, std::move(index));
    return dropped;
}

}  // namespace calvix::calc
