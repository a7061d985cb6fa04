// formats/xlsx/array_range_index.h — the ranges of a worksheet's array and
// spilling formulas, as read so far, indexed so that telling whether a cell
// lies inside one of them costs about the same however many there are, in
// memory that grows with their number alone.
//
// A cell inside such a range, other than at the range's top-left corner, is
// produced by the formula: its cached value is the formula's, not a
// constant of the file. Most sheets never ask (every cell of their arrays
// holds the formula's part), so adding a range only lists it; the first
// question indexes what was listed. Ranges read between questions are kept
// as a few fixed layers (ArrayRangeLayer), each of a lower binary order of
// size than the one before, joined the way a binary counter carries: a
// range is indexed again only when its layer joins another, so that a sheet
// that alternates arrays and questions pays for each range about once a
// doubling of their number, not once a question.
#pragma once

#include <cstddef>
#include <vector>

#include "core/cell_ref.h"
#include "formats/xlsx/array_range_layer.h"

namespace calvix::xlsx {

class ArrayRangeIndex {
  public:
    // Adds the range of an array or spilling formula. A single cell, or a
    // range off the grid, adds nothing.
    void add(const RangeRef& range);
    // True when `at` lies inside an added range other than at that range's
    // top-left corner.
    bool covers(CellRef at) {
        if (listed_.size() > kListedAtMost) index_listed();
        for (const RangeRef& r : listed_)
            if (r.contains(at) && !(r.start == at)) return true;
        for (ArrayRangeLayer& layer : layers_)
            if (layer.covers(at)) return true;
        return false;
    }
    bool empty() const noexcept { return listed_.empty() && layers_.empty(); }

  private:
    // Ranges listed that a question looks at one by one rather than index.
    static constexpr std::size_t kListedAtMost = 8;

    void index_listed();

    // Added since the last question that indexed them: looked at one by one
    // while there are few.
    std::vector<RangeRef> listed_;
    std::vector<ArrayRangeLayer> layers_;  // by size, each of a lower binary order
};

}  // namespace calvix::xlsx
