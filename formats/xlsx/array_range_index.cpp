// formats/xlsx/array_range_index.cpp — array ranges by row, then by column interval.
#include "formats/xlsx/array_range_index.h"

#include <algorithm>

#include "core/limits.h"

namespace calvix::xlsx {

namespace {

// The tree's spans halve the sheet's rows down to one: kMaxRows is a power
// of two, so every span is one.
constexpr std::uint32_t kDepth = 20;
static_assert(kMaxRows == (1u << kDepth));

}  // namespace

void ArrayRangeIndex::add(const RangeRef& range) {
    const CellRef a = range.start;
    const CellRef b = range.end;
    if (a.row > b.row || a.col > b.col || b.row >= kMaxRows || b.col >= kMaxCols) return;
    if (a == b) return;
    run_known_ = false;
    // The spans that make rows [a.row, b.row], from the top of the tree down:
    // at each level at most two spans are partly inside, so at most two a
    // level are kept and at most four a level are looked at. The walk is as
    // deep as the tree and no deeper, and what waits never exceeds four
    // spans a level.
    struct Step {
        std::uint32_t node, first, last;
    };
    Step pending[4 * (kDepth + 1)];
    std::size_t count = 0;
    pending[count++] = {1, 0, kMaxRows - 1};
    while (count > 0) {
        const Step s = pending[--count];
        if (a.row <= s.first && s.last <= b.row) {
            add_to_span(s.node, a.col, b.col, a.row);
            continue;
        }
        const std::uint32_t mid = s.first + (s.last - s.first) / 2;
        if (a.row <= mid) pending[count++] = {2 * s.node, s.first, mid};
        if (b.row > mid) pending[count++] = {2 * s.node + 1, mid + 1, s.last};
    }
}

void ArrayRangeIndex::add_to_span(std::uint32_t node, std::uint32_t first_col,
                                  std::uint32_t last_col, std::uint32_t top_row) {
    // The spans above it are kept too, empty or not: a span missing from the
    // map tells the walk down that nothing below it holds a range.
    for (std::uint32_t up = node / 2; up >= 1 && !spans_.contains(up); up /= 2) spans_[up];
    std::vector<Interval>& list = spans_[node].intervals;
    // The intervals that share a column with [first_col, last_col] are
    // merged with it into one.
    const auto from = std::partition_point(list.begin(), list.end(),
                                           [&](const Interval& i) { return i.last < first_col; });
    auto to = from;
    Interval merged{first_col, last_col, top_row};
    for (; to != list.end() && to->first <= last_col; ++to) {
        if (to->first < merged.first) {
            merged.first = to->first;
            merged.top_row = to->top_row;
        } else if (to->first == merged.first) {
            merged.top_row = std::min(merged.top_row, to->top_row);
        }
        merged.last = std::max(merged.last, to->last);
    }
    const auto at = list.erase(from, to);
    list.insert(at, merged);
}

void ArrayRangeIndex::locate(std::uint32_t row) {
    run_.clear();
    std::uint32_t node = 1;
    std::uint32_t first = 0;
    std::uint32_t last = kMaxRows - 1;
    for (;;) {
        const auto it = spans_.find(node);
        if (it == spans_.end()) break;
        if (!it->second.intervals.empty()) run_.push_back(&it->second);
        if (first == last) break;
        const std::uint32_t mid = first + (last - first) / 2;
        if (row <= mid) {
            node = 2 * node;
            last = mid;
        } else {
            node = 2 * node + 1;
            first = mid + 1;
        }
    }
    run_first_ = first;
    run_last_ = last;
    run_known_ = true;
}

bool ArrayRangeIndex::covers(CellRef at) {
    if (spans_.empty()) return false;
    if (!run_known_ || at.row < run_first_ || at.row > run_last_) locate(at.row);
    for (const Span* span : run_) {
        const std::vector<Interval>& list = span->intervals;
        const auto it = std::partition_point(list.begin(), list.end(),
                                             [&](const Interval& i) { return i.last < at.col; });
        if (it == list.end() || it->first > at.col) continue;
        // Every range of the span holds all of its rows. Inside an interval
        // past its first column, some range holds the column to the left
        // too; at its first column, every range that holds the cell begins
        // there, and one that begins in a row above holds the cell past its
        // corner.
        if (it->first < at.col || it->top_row < at.row) return true;
    }
    return false;
}

}  // namespace calvix::xlsx
