// model/line_info.cpp — the runs of LineMap: splitting, joining, look-ups.
#include "model/line_info.h"

#include <stdexcept>

namespace calvix::model {

// Stores lines as runs keyed by their first line, and turns look-ups by line into look-ups by run:
// the last run starting at or before the line holds it if its end reaches that far. Writable
// access first goes through isolate, which cuts the line out with split_at, so a change stays on
// that line. Splitting and joining leave the line count alone; only making or erasing lines
// changes it. Runs cut apart this way stay apart until compact or merge_around joins them.
LineMap::const_iterator LineMap::find(std::uint32_t line) const noexcept {
    auto it = runs_.upper_bound(line);
    if (it == runs_.begin()) return end();
    --it;
    if (it->second.last < line) return end();
    return const_iterator(&runs_, it, line);
}

LineMap::const_iterator LineMap::lower_bound(std::uint32_t line) const noexcept {
    auto it = runs_.upper_bound(line);
    if (it != runs_.begin()) {
        auto prev = std::prev(it);
        if (prev->second.last >= line) return const_iterator(&runs_, prev, line);
    }
    return it == runs_.end() ? end() : const_iterator(&runs_, it, it->first);
}

const LineInfo& LineMap::at(std::uint32_t line) const {
    const auto it = find(line);
    if (it == end()) throw std::out_of_range("LineMap::at");
    return it.it_->second.info;
}

// Cutting run 3..9 at 5 leaves 3..4 and returns the new run 5..9, both with the same record.
LineMap::Runs::iterator LineMap::split_at(std::uint32_t line) {
    auto it = runs_.upper_bound(line);
    if (it == runs_.begin()) return runs_.end();
    --it;
    if (it->second.last < line) return runs_.end();
    if (it->first == line) return it;
    // The tail copies the old end before the next line shortens the run. The run starts below
    // `line` here, so `line - 1` cannot wrap.
    LineRun tail{it->second.last, it->second.info};
    it->second.last = line - 1;
    return runs_.emplace_hint(std::next(it), line, std::move(tail));
}

LineMap::Runs::iterator LineMap::isolate(std::uint32_t line, bool create) {
    auto it = split_at(line);
    if (it == runs_.end()) {
        if (!create) return it;
        ++lines_;
        return runs_.emplace(line, LineRun{line, LineInfo()}).first;
    }
    // The first cut made `line` the start of its run; this one ends the run there. For the largest
    // index nothing can follow, and adding one would wrap to 0.
    if (line != UINT32_MAX) split_at(line + 1);
    return runs_.find(line);
}

void LineMap::merge_around(Runs::iterator it) {
    if (it != runs_.begin()) {
        auto prev = std::prev(it);
        if (std::uint64_t{prev->second.last} + 1 == it->first &&
            prev->second.info == it->second.info) {
            prev->second.last = it->second.last;
            runs_.erase(it);
            // The erased run's iterator is dead, so the joined run takes its place for the check
            // against the next one.
            it = prev;
        }
    }
    auto next = std::next(it);
    if (next != runs_.end() && std::uint64_t{it->second.last} + 1 == next->first &&
        it->second.info == next->second.info) {
        it->second.last = next->second.last;
        runs_.erase(next);
    }
}

void LineMap::compact() {
    for (auto it = runs_.begin(); it != runs_.end();) {
        auto next = std::next(it);
        if (next != runs_.end() && std::uint64_t{it->second.last} + 1 == next->first &&
            it->second.info == next->second.info) {
            // `it` stays put after a join, so 1..1, 2..2 and 3..3 with equal records become 1..3
            // in one pass.
            it->second.last = next->second.last;
            runs_.erase(next);
        } else {
            it = next;
        }
    }
}

// The caller writes through the reference after the return, so no join with equal neighbours can
// happen here.
LineInfo& LineMap::operator[](std::uint32_t line) {
    return isolate(line, true)->second.info;
}

LineInfo& LineMap::at(std::uint32_t line) {
    const auto it = isolate(line, false);
    if (it == runs_.end()) throw std::out_of_range("LineMap::at");
    return it->second.info;
}

LineMap::iterator LineMap::begin() {
    // Every line gets a run of its own, so a write through the walk changes
    // that line alone.
    for (auto it = runs_.begin(); it != runs_.end(); ++it)
        while (it->first != it->second.last) split_at(it->first + 1);
    return iterator(&runs_, runs_.begin(), runs_.empty() ? 0 : runs_.begin()->first);
}

LineMap::iterator LineMap::find(std::uint32_t line) {
    const auto it = isolate(line, false);
    return it == runs_.end() ? end() : iterator(&runs_, it, line);
}

LineMap::iterator LineMap::lower_bound(std::uint32_t line) {
    // The constant search comes first, so a miss splits nothing.
    const auto at = std::as_const(*this).lower_bound(line);
    if (at == std::as_const(*this).end()) return end();
    const std::uint32_t found = (*at).first;
    // From here on the walk may write: the lines from `found` get runs of their own.
    auto it = isolate(found, false);
    for (auto r = std::next(it); r != runs_.end(); ++r)
        while (r->first != r->second.last) split_at(r->first + 1);
    return iterator(&runs_, runs_.find(found), found);
}

std::pair<LineMap::iterator, bool> LineMap::try_emplace(std::uint32_t line, LineInfo info) {
    const auto found = isolate(line, false);
    if (found != runs_.end()) return {iterator(&runs_, found, line), false};
    ++lines_;
    const auto it = runs_.emplace(line, LineRun{line, std::move(info)}).first;
    return {iterator(&runs_, it, line), true};
}

std::pair<LineMap::iterator, bool> LineMap::insert_or_assign(std::uint32_t line, LineInfo info) {
    // Passes a copy, because `info` is still needed when the line already has a record.
    auto [it, made] = try_emplace(line, info);
    if (!made) it.it_->second.info = std::move(info);
    return {it, made};
}

void LineMap::assign(std::uint32_t line, const LineInfo& info) {
    // Lines read in order with one record: the last run grows, nothing is
    // made.
    if (!runs_.empty()) {
        LineRun& last = std::prev(runs_.end())->second;
        if (std::uint64_t{last.last} + 1 == line && last.info == info) {
            last.last = line;
            ++lines_;
            return;
        }
    }
    const auto it = isolate(line, true);
    it->second.info = info;
    merge_around(it);
}

LineMap::size_type LineMap::erase(std::uint32_t line) {
    const auto it = isolate(line, false);
    if (it == runs_.end()) return 0;
    runs_.erase(it);
    --lines_;
    return 1;
}

LineMap::iterator LineMap::erase(const_iterator at) {
    // Read the line before isolate, which may shorten the run `at` points to.
    const std::uint32_t line = (*at).first;
    const auto it = isolate(line, false);
    const auto next = runs_.erase(it);
    --lines_;
    return iterator(&runs_, next, next == runs_.end() ? 0 : next->first);
}

LineMap::iterator LineMap::erase(const_iterator first, const_iterator last) {
    if (first == last) return last == std::as_const(*this).end() ? end() : find((*last).first);
    const std::uint64_t lo = (*first).first;
    const bool to_end = last == std::as_const(*this).end();
    // One past the largest index stands for the end, so a run starting at that index still falls
    // below `hi`.
    const std::uint64_t hi = to_end ? std::uint64_t{UINT32_MAX} + 1 : (*last).first;
    split_at(static_cast<std::uint32_t>(lo));
    if (!to_end) split_at(static_cast<std::uint32_t>(hi));
    // After both cuts no run crosses either bound, so whole runs can be erased.
    auto it = runs_.lower_bound(static_cast<std::uint32_t>(lo));
    while (it != runs_.end() && it->first < hi) {
        lines_ -= std::uint64_t{it->second.last} - it->first + 1;
        it = runs_.erase(it);
    }
    return iterator(&runs_, it, it == runs_.end() ? 0 : it->first);
}

bool operator==(const LineMap& a, const LineMap& b) {
    if (a.size() != b.size()) return false;
    auto x = a.begin();
    auto y = b.begin();
    // Equal sizes keep `y` from passing its end while `x` walks.
    for (; x != a.end(); ++x, ++y)
        if ((*x).first != (*y).first || !((*x).second == (*y).second)) return false;
    return true;
}

}  // namespace calvix::model
