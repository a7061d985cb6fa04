// model/spill_blocks.cpp — the spilled arrays a sheet keeps whole, and the
// bytes a sheet's spilled values keep alive beside another version's.
#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <vector>

#include "model/saturating.h"
#include "model/sheet.h"

namespace calvix::model {

namespace {

// A node of the spilled-values map: the tree's links, a position and a value.
constexpr std::uint64_t kSpillEntryBytes = 64;
// A node of the refused formulas' map: the tree's links, an anchor, a block
// and a count.
constexpr std::uint64_t kRefusedEntryBytes = 64;

}  // namespace

RangeRef SpillBlock::stored(const RangeRef& range) const noexcept {
    const Array& a = array.as_array();
    const auto end = [](std::uint32_t start, std::size_t count, std::uint32_t last) {
        const std::uint64_t e = std::uint64_t{start} + std::max<std::size_t>(count, 1) - 1;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(e, last));
    };
    return RangeRef{
        range.start,
        {end(range.start.row, a.rows, range.end.row), end(range.start.col, a.cols, range.end.col)}};
}

std::uint64_t SpillBlock::bytes() const noexcept {
    return array.heap_bytes();
}

std::size_t SpillBlocks::class_of(const RangeRef& range) noexcept {
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    return rows <= kShortRows ? 0 : static_cast<std::size_t>(std::bit_width(rows));
}

void SpillBlocks::file(const RangeRef& range) {
    if (const std::size_t c = class_of(range); c != 0) {
        tall_[c].insert(range);
    } else {
        short_rows_ = std::max(short_rows_, std::uint64_t{range.end.row} - range.start.row + 1);
    }
}

void SpillBlocks::unfile(const RangeRef& range) {
    if (const std::size_t c = class_of(range); c != 0) tall_[c].erase(range);
    if (map_.empty()) short_rows_ = 0;
}

void SpillBlocks::insert_or_assign(const RangeRef& range, SpillBlock block) {
    // Blocks placed in their ranges' order go in last without a search.
    if (class_of(range) == 0) {
        map_.insert_or_assign(map_.end(), range, std::move(block));
        file(range);
        return;
    }
    // Filed first: a block is never in the map without its class (a failed
    // insertion takes the filing back, unless the block was there before).
    const bool had = map_.contains(range);
    file(range);
    try {
        map_.insert_or_assign(map_.end(), range, std::move(block));
    } catch (...) {
        if (!had) unfile(range);
        throw;
    }
}

SpillBlock& SpillBlocks::operator[](const RangeRef& range) {
    const bool had = map_.contains(range);
    file(range);
    try {
        return map_[range];
    } catch (...) {
        if (!had) unfile(range);
        throw;
    }
}

void SpillBlocks::erase(const RangeRef& range) {
    if (map_.erase(range) != 0) unfile(range);
}

bool SpillBlocks::for_each_meeting(const RangeRef& area,
                                   FunctionRef<bool(const RangeRef&, const SpillBlock&)> fn) const {
    if (map_.empty()) return true;
    const auto row_start = [](std::uint64_t row) {
        const auto r = static_cast<std::uint32_t>(row);
        return RangeRef{{r, 0}, {r, 0}};
    };
    // A short block that meets the area starts at this row or below it.
    const std::uint64_t short_reach = std::max<std::uint64_t>(short_rows_, 1) - 1;
    const std::uint64_t short_from =
        area.start.row >= short_reach ? area.start.row - short_reach : 0;
    // The taller ones that start above: all before the others in the map's
    // order, so they come first, the classes' runs merged into that order
    // (a range is filed in one class only).
    if (short_from > 0) {
        using Filed = std::set<RangeRef, RangeOrder>::const_iterator;
        std::array<Filed, kClasses> next;
        for (std::size_t c = 1; c < kClasses; ++c) {
            const std::uint64_t reach = (std::uint64_t{1} << c) - 1;
            const std::uint64_t from = area.start.row >= reach ? area.start.row - reach : 0;
            next[c] = tall_[c].empty() ? tall_[c].end() : tall_[c].lower_bound(row_start(from));
        }
        for (;;) {
            std::size_t least = 0;
            for (std::size_t c = 1; c < kClasses; ++c) {
                if (next[c] == tall_[c].end() || next[c]->start.row >= short_from) continue;
                if (least == 0 || RangeOrder{}(*next[c], *next[least])) least = c;
            }
            if (least == 0) break;
            const RangeRef& range = *next[least]++;
            if (range.intersects(area) && !fn(range, map_.find(range)->second)) return false;
        }
    }
    // None starts at or below that row when the last one starts above it
    // (a block placed below every other, as a pass places them in order).
    if (map_.rbegin()->first.start.row < short_from) return true;
    for (auto it = map_.lower_bound(row_start(short_from));
         it != map_.end() && it->first.start.row <= area.end.row; ++it)
        if (it->first.intersects(area) && !fn(it->first, it->second)) return false;
    return true;
}

std::uint64_t Sheet::spill_unshared_bytes(const Sheet& other) const {
    std::uint64_t total = 0;
    if (!spill_values.same(other.spill_values))
        total = saturating_add(total, kSpillEntryBytes * spill_values->size());
    if (!refused_arrays.same(other.refused_arrays))
        total = saturating_add(total, kRefusedEntryBytes * refused_arrays->size());
    if (spill_blocks.same(other.spill_blocks)) return total;
    // Both maps are in the ranges' order: each block meets its twin at the
    // same range in one walk of both. A block whose twin holds another array
    // may still share its storage with another of the other's blocks (moved
    // by a structural edit): the other's arrays are sorted by storage at the
    // first such block and searched, where a walk of them for each made the
    // estimate quadratic in the blocks (a full recalculation gives every
    // block an array of its own).
    std::vector<const Array*> others;
    bool sorted = false;
    auto twin = other.spill_blocks->begin();
    const auto twins_end = other.spill_blocks->end();
    for (const auto& [range, block] : *spill_blocks) {
        while (twin != twins_end && RangeOrder{}(twin->first, range)) ++twin;
        if (twin != twins_end && twin->first == range &&
            twin->second.array.same_storage(block.array))
            continue;
        if (!sorted) {
            others.reserve(other.spill_blocks->size());
            for (const auto& entry : *other.spill_blocks)
                if (entry.second.array.is_array()) others.push_back(&entry.second.array.as_array());
            std::sort(others.begin(), others.end(), std::less<>());
            sorted = true;
        }
        const bool shared =
            block.array.is_array() && std::binary_search(others.begin(), others.end(),
                                                         &block.array.as_array(), std::less<>());
        if (!shared) total = saturating_add(total, block.bytes());
    }
    return total;
}

}  // namespace calvix::model
