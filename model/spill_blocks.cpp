// model/spill_blocks.cpp — the spilled arrays a sheet keeps whole, and the
// bytes a sheet's spilled values keep alive beside another version's.
#include <algorithm>

#include "model/saturating.h"
#include "model/sheet.h"

namespace calvix::model {

namespace {

// A node of the spilled-values map: the tree's links, a position and a value.
constexpr std::uint64_t kSpillEntryBytes = 64;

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

std::uint64_t Sheet::spill_unshared_bytes(const Sheet& other) const {
    std::uint64_t total = 0;
    if (!spill_values.same(other.spill_values))
        total = saturating_add(total, kSpillEntryBytes * spill_values->size());
    if (spill_blocks.same(other.spill_blocks)) return total;
    for (const auto& [range, block] : *spill_blocks) {
        const auto twin = other.spill_blocks->find(range);
        const bool shared =
            (twin != other.spill_blocks->end() && twin->second.array.same_storage(block.array)) ||
            std::any_of(
                other.spill_blocks->begin(), other.spill_blocks->end(),
                [&](const auto& entry) { return entry.second.array.same_storage(block.array); });
        if (!shared) total = saturating_add(total, block.bytes());
    }
    return total;
}

}  // namespace calvix::model
