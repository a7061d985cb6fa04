// formats/xlsx/column_bounds.cpp — the smallest bound over runs of columns.
#include "formats/xlsx/column_bounds.h"

#include <algorithm>
#include <bit>
#include <queue>

#include "core/limits.h"

namespace calvix::xlsx {

namespace {

// From this many stretches on, a table of the grid's columns costs less
// than sorting them.
constexpr std::size_t kTableFrom = 4096;
constexpr std::uint32_t kLevels = 15;
static_assert(kMaxCols == (1u << (kLevels - 1)));

// Appends a piece for column `at` unless the bound stays that of the last.
void put(std::vector<ColumnPiece>& pieces, std::size_t begin, std::uint32_t at,
         std::uint32_t bound) {
    if (pieces.size() == begin) {
        pieces.push_back({0, bound});
    } else if (bound != pieces.back().bound) {
        if (pieces.back().first == at)
            pieces.back().bound = bound;
        else
            pieces.push_back({at, bound});
    }
}

// A sweep over the columns, the stretches that hold the column in a heap by
// bound; those that ended are dropped when they come to the top.
void sweep(std::vector<ColumnStretch>& stretches, std::vector<ColumnPiece>& pieces) {
    std::sort(stretches.begin(), stretches.end(),
              [](const ColumnStretch& a, const ColumnStretch& b) { return a.first < b.first; });
    std::vector<std::uint32_t> ends;
    ends.reserve(stretches.size());
    for (const ColumnStretch& s : stretches) ends.push_back(s.last + 1);
    std::sort(ends.begin(), ends.end());
    const auto higher = [](const ColumnStretch* a, const ColumnStretch* b) {
        return a->bound > b->bound;
    };
    std::priority_queue<const ColumnStretch*, std::vector<const ColumnStretch*>, decltype(higher)>
        holding(higher);
    const std::size_t begin = pieces.size();
    put(pieces, begin, 0, kNoBound);
    std::size_t next = 0, next_end = 0;
    for (;;) {
        std::uint32_t at = next_end < ends.size() ? ends[next_end] : kMaxCols;
        if (next < stretches.size()) at = std::min(at, stretches[next].first);
        if (at >= kMaxCols) break;
        for (; next < stretches.size() && stretches[next].first == at; ++next)
            holding.push(&stretches[next]);
        while (next_end < ends.size() && ends[next_end] == at) ++next_end;
        while (!holding.empty() && holding.top()->last < at) holding.pop();
        put(pieces, begin, at, holding.empty() ? kNoBound : holding.top()->bound);
    }
}

// A table by level: level k's entry at column c is a bound over columns
// [c, c + 2^k). A stretch sets the two entries of its length's level that
// together make it (they may overlap, which a smallest value does not
// mind); each level is then handed down to the one below, to single
// columns.
void tabulate(const std::vector<ColumnStretch>& stretches, std::vector<ColumnPiece>& pieces) {
    std::vector<std::uint32_t> table(std::size_t{kLevels} * kMaxCols, kNoBound);
    const auto entry = [&](std::uint32_t level, std::uint32_t col) -> std::uint32_t& {
        return table[std::size_t{level} * kMaxCols + col];
    };
    for (const ColumnStretch& s : stretches) {
        const auto level = static_cast<std::uint32_t>(std::bit_width(s.last - s.first + 1)) - 1;
        std::uint32_t& left = entry(level, s.first);
        left = std::min(left, s.bound);
        std::uint32_t& right = entry(level, s.last + 1 - (1u << level));
        right = std::min(right, s.bound);
    }
    for (std::uint32_t level = kLevels - 1; level > 0; --level) {
        const std::uint32_t width = 1u << level;
        const std::uint32_t half = width / 2;
        for (std::uint32_t c = 0; c + width <= kMaxCols; ++c) {
            const std::uint32_t bound = entry(level, c);
            if (bound == kNoBound) continue;
            entry(level - 1, c) = std::min(entry(level - 1, c), bound);
            entry(level - 1, c + half) = std::min(entry(level - 1, c + half), bound);
        }
    }
    const std::size_t begin = pieces.size();
    for (std::uint32_t c = 0; c < kMaxCols; ++c) put(pieces, begin, c, entry(0, c));
}

}  // namespace

void append_lowest_bounds(std::vector<ColumnStretch>& stretches, std::vector<ColumnPiece>& pieces) {
    // One stretch, as most spans of a sheet of small arrays hold: its
    // pieces as they are.
    if (stretches.size() == 1) {
        const ColumnStretch& s = stretches.front();
        const std::size_t begin = pieces.size();
        put(pieces, begin, 0, kNoBound);
        put(pieces, begin, s.first, s.bound);
        if (s.last + 1 < kMaxCols) put(pieces, begin, s.last + 1, kNoBound);
    } else if (stretches.size() >= kTableFrom)
        tabulate(stretches, pieces);
    else
        sweep(stretches, pieces);
}

}  // namespace calvix::xlsx
