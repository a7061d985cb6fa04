// calc/deps/dependency_base.h — the private helpers of the dependency index's
// packed base (private to the calc module): the packed form of a cell (one
// 64-bit word per read cell that orders like CellKey), the test for a range
// wide enough to go to the sheet's wide index, and the inline hot path of
// filing a formula by its column's shape, which a rebuild runs once per
// formula cell. Shared by the filing and lookup, base and rebuild files.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "calc/base/cell_key.h"
#include "calc/deps/dependency_index.h"

namespace calvix::calc::packing {

// Read cells as laid down: sheet << 34 | row << 14 | col, which orders like
// CellKey.
inline constexpr unsigned kPackedRowShift = 14;
inline constexpr unsigned kPackedSheetShift = 34;
inline constexpr std::uint64_t kPackedColMask = (std::uint64_t{1} << kPackedRowShift) - 1;
inline constexpr std::uint64_t kPackedRowMask =
    (std::uint64_t{1} << (kPackedSheetShift - kPackedRowShift)) - 1;

inline bool packs(const CellKey& k) noexcept {
    return k.sheet < (std::uint64_t{1} << 30) && k.row <= kPackedRowMask && k.col <= kPackedColMask;
}
inline std::uint64_t pack(const CellKey& k) noexcept {
    return (k.sheet << kPackedSheetShift) | (std::uint64_t(k.row) << kPackedRowShift) | k.col;
}
inline CellKey unpack(std::uint64_t p) noexcept {
    return {p >> kPackedSheetShift,
            static_cast<std::uint32_t>((p >> kPackedRowShift) & kPackedRowMask),
            static_cast<std::uint32_t>(p & kPackedColMask)};
}

// The first packed cell of row `row` of `sheet` (the sheet packs), or the
// end of the sheet when the row is past what packs.
inline std::uint64_t packed_row_start(std::uint64_t sheet, std::uint64_t row) noexcept {
    return (sheet << kPackedSheetShift) +
           (std::min<std::uint64_t>(row, kPackedRowMask + 1) << kPackedRowShift);
}

// True for a range whose columns go to the sheet's wide index.
inline bool is_wide(const Area& a) noexcept {
    return a.end_col - a.start_col >= kMaxColumnSpanWidth;
}

}  // namespace calvix::calc::packing

namespace calvix::calc {

using namespace packing;

inline CellKey DependencyIndex::base_key(std::size_t i) const noexcept {
    return unpack(base_keys_[i]);
}

[[gnu::always_inline]] inline Area DependencyIndex::apply(const ShapeArea& s,
                                                          const CellKey& cell) noexcept {
    const auto at = [](std::uint32_t v, bool rel, std::uint32_t origin) {
        return rel ? v + origin : v;
    };
    return {at(s.start_row, s.relative & kRelStartRow, cell.row),
            at(s.start_col, s.relative & kRelStartCol, cell.col),
            at(s.end_row, s.relative & kRelEndRow, cell.row),
            at(s.end_col, s.relative & kRelEndCol, cell.col),
            (s.relative & kRelSheet) ? cell.sheet : s.sheet};
}

// Also false when a coordinate read does not pack (rows and columns of
// ranges too, and any sheet: never so for the areas of references, and a
// formula refused here only goes the longer way). A whole area is compared
// at a time, without branches.
[[gnu::always_inline]] inline bool DependencyIndex::shape_matches(std::uint32_t shape,
                                                                  const CellKey& cell,
                                                                  std::span<const Area> areas,
                                                                  bool is_volatile) const noexcept {
    const Shape& s = shapes_[shape];
    if ((s.count & ~kRangesBit) !=
        (static_cast<std::uint32_t>(areas.size()) | (is_volatile ? kVolatileBit : 0)))
        return false;
    const AreaTest* t = area_tests_.data() + s.first;
    const Coords origin{cell.row, cell.col, cell.row, cell.col};
    constexpr auto kRowOut = static_cast<std::uint32_t>(~kPackedRowMask);
    constexpr auto kColOut = static_cast<std::uint32_t>(~kPackedColMask);
    constexpr Coords kOutside{kRowOut, kColOut, kRowOut, kColOut};
    Coords diff{};
    std::uint64_t sheet_diff = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        static_assert(offsetof(Area, start_row) == 0 && offsetof(Area, start_col) == 4 &&
                      offsetof(Area, end_row) == 8 && offsetof(Area, end_col) == 12);
        Coords at;
        std::memcpy(&at, &areas[i], sizeof at);
        diff |= (at ^ (t[i].base + (origin & t[i].moves))) | (at & kOutside);
        sheet_diff |= (areas[i].sheet ^ ((cell.sheet & t[i].sheet_moves) | t[i].sheet)) |
                      (areas[i].sheet >> 30);
    }
    return (diff[0] | diff[1] | diff[2] | diff[3] | sheet_diff) == 0;
}

// add_base for a formula, not volatile, that matches its column's shape and
// reads single cells only (the commonest case), written where a rebuild
// files its formulas; false (nothing done) for any other.
[[gnu::always_inline]] inline bool DependencyIndex::add_base_by_hint(const CellKey& cell,
                                                                     std::span<const Area> areas) {
    if (shape_hints_.empty() || !packs(cell)) return false;
    ShapeHint& hint = shape_hints_[cell.col % kShapeHints];
    const std::uint32_t shape = hint.shape;
    if (shape == ~0u || (shapes_[shape].count & kRangesBit) ||
        !shape_matches(shape, cell, areas, false) || base_keys_.size() == base_keys_.capacity() ||
        base_shapes_.size() == base_shapes_.capacity())
        return false;
    assert(base_keys_.empty() || base_key(base_keys_.size() - 1) < cell);
    hint.cell = cell;
    ++shape_uses_[shape];
    base_keys_.push_back(pack(cell));
    base_shapes_.push_back(shape);
    return true;
}

}  // namespace calvix::calc
