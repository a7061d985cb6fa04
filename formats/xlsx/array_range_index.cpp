// formats/xlsx/array_range_index.cpp — array ranges listed as read, indexed
// in layers when asked about.
#include "formats/xlsx/array_range_index.h"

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
    listed_.clear();
    // A layer up to twice the new one's size joins it, as a carry does:
    // each layer is then more than twice the next, and a range is indexed
    // again only when its layer grows by half at least.
    while (!layers_.empty() && layers_.back().size() <= 2 * ranges.size()) {
        const std::vector<RangeRef>& joined = layers_.back().ranges();
        ranges.insert(ranges.end(), joined.begin(), joined.end());
        layers_.pop_back();
    }
    layers_.emplace_back(std::move(ranges));
}

}  // namespace calvix::xlsx
