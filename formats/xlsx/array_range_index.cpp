// formats/xlsx/array_range_index.cpp — array ranges listed as read, indexed
// in layers when asked about.
#include "formats/xlsx/array_range_index.h"

#include <bit>
#include <utility>

#include "core/limits.h"

namespace calvix::xlsx {

void ArrayRangeIndex::add(const RangeRef& range) {
    const CellRef a = range.start;
    const CellRef b = range.end;
    if (a.row > b.row || a.col > b.col || b.row >= kMaxRows || b.col >= kMaxCols) return;
    if (a == b) return;
    listed_.push_back(range);
}

void ArrayRangeIndex::index_listed() {
    std::vector<RangeRef> ranges = std::move(listed_);
    listed_ = {};
    listed_.reserve(kListedAtMost + 1);
    // A layer of the same binary order of size as the new one (its bit
    // width), or of a lower one, joins it, as a carry does: each layer is
    // then of a higher order than the next, so there are at most as many
    // layers as orders, and a sheet that asks after every few arrays
    // indexes each range again about once a doubling of their number.
    const auto order = [](std::size_t n) { return std::bit_width(n); };
    while (!layers_.empty() && order(layers_.back().size()) <= order(ranges.size())) {
        const std::vector<RangeRef>& joined = layers_.back().ranges();
        ranges.insert(ranges.end(), joined.begin(), joined.end());
        layers_.pop_back();
    }
    layers_.emplace_back(std::move(ranges));
}

}  // namespace calvix::xlsx
