// model/spill_blocks.h — SpillBlocks: the spilled arrays a sheet keeps whole,
// by spill range, with the look-up of those that meet a rectangle.
//
// A sheet may keep hundreds of thousands of blocks (a refused legacy array's
// #NUM! is one), and every spill placed asks which of them meet its cells:
// a walk from the first block would make placing them all quadratic. Blocks
// a few rows tall are found by their start row (those meeting a rectangle
// start no further above it than the tallest of them reaches); the taller
// ones are filed a second time, by height class (rows below a power of two),
// each class searched from its own height above the rectangle. Blocks that show are disjoint,
// so each search meets few that miss.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "core/cell_ref.h"
#include "core/function_ref.h"
#include "core/pool_allocator.h"
#include "core/value.h"

namespace calvix::model {

// Ranges ordered by start row, start column, end row, end column.
struct RangeOrder {
    bool operator()(const RangeRef& a, const RangeRef& b) const noexcept {
        return std::pair(a.start, a.end) < std::pair(b.start, b.end);
    }
};

// A spilled array the sheet keeps whole instead of a value a cell: a large
// one, or one that stands for a larger one (a whole column's result, whose
// rest is one value however many cells it covers). The cell (r, c) of its
// spill range shows element (r − top, c − left) of `array`: of its stored
// block, else its rest. The array is shared, not copied: a version that
// keeps the spill unchanged holds the very same storage, and a kept block
// costs its stored elements, never a value per cell of its rest.
struct SpillBlock {
    Value array;

    // The cells of `range` (the block's spill range) that the stored block
    // covers; the others show the rest.
    RangeRef stored(const RangeRef& range) const noexcept;
    // What the cell (row, col) of `range` shows.
    const Value& at(const RangeRef& range, std::uint32_t row, std::uint32_t col) const noexcept {
        return array.as_array().element(row - range.start.row, col - range.start.col);
    }
    // The bytes the block keeps alive: its stored elements.
    std::uint64_t bytes() const noexcept;
};

// Each spill range whose array the sheet keeps whole → that array; no cell
// of such a range is in `spill_values`. A block shows only while its range
// is in `spill_ranges`, and never at the anchor (the formula's own cell).
// Read as the ordered map it holds; written through its own members, which
// keep the tall blocks' classes.
class SpillBlocks {
  public:
    using Map = std::map<RangeRef, SpillBlock, RangeOrder,
                         PoolAllocator<std::pair<const RangeRef, SpillBlock>>>;
    using const_iterator = Map::const_iterator;

    bool empty() const noexcept { return map_.empty(); }
    std::size_t size() const noexcept { return map_.size(); }
    const_iterator begin() const noexcept { return map_.begin(); }
    const_iterator end() const noexcept { return map_.end(); }
    const_iterator find(const RangeRef& range) const { return map_.find(range); }
    // The blocks with their arrays open to writing (their ranges are not).
    Map::iterator begin() noexcept { return map_.begin(); }
    Map::iterator end() noexcept { return map_.end(); }
    bool contains(const RangeRef& range) const { return map_.contains(range); }

    void insert_or_assign(const RangeRef& range, SpillBlock block);
    // The block of `range`, made empty when there was none.
    SpillBlock& operator[](const RangeRef& range);
    // Nothing when no block has that range.
    void erase(const RangeRef& range);

    // Calls fn(range, block) for each block whose range meets `area`, in the
    // map's order; stops as soon as fn returns false and then answers false.
    // Costs the blocks that start in the rows a block of each height class
    // present could reach `area` from, not every block above it.
    bool for_each_meeting(const RangeRef& area,
                          FunctionRef<bool(const RangeRef&, const SpillBlock&)> fn) const;

  private:
    // Blocks up to this many rows tall are found through the map alone.
    static constexpr std::uint64_t kShortRows = 64;
    // Class c holds the taller blocks of fewer than 2^c rows.
    static constexpr std::size_t kClasses = 34;
    static std::size_t class_of(const RangeRef& range) noexcept;
    void file(const RangeRef& range);
    void unfile(const RangeRef& range);

    Map map_;
    std::array<std::set<RangeRef, RangeOrder>, kClasses> tall_;
    // No short block is taller than this many rows (the tallest filed since
    // the map was last empty): a block meeting a rectangle starts at most
    // that many rows less one above it. Blocks of one row each are looked
    // for in the rectangle's own rows, not the 63 above.
    std::uint64_t short_rows_ = 0;
};

}  // namespace calvix::model
