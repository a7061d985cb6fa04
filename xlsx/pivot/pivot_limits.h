// xlsx/pivot/pivot_limits.h — the bounds on the work a pivot cache may cost a
// save or an open: source cells, record values, items of one field, year
// items of one date group and fields of one cache.
#pragma once

#include <cstdint>

namespace calvix::xlsx {

// Cells of one pivot's source rectangle; a larger source is not saved.
inline constexpr std::uint64_t kMaxPivotSourceCells = 10'000'000;
// Record rows times source fields of one cache; past it the cache is saved
// without records.
inline constexpr std::uint64_t kMaxPivotRecordValues = 2'000'000;
// Shared items of one cache field; later distinct values go inline.
inline constexpr std::uint32_t kMaxPivotFieldItems = 1'048'576;
// Years of one date-group level past the first.
inline constexpr std::int32_t kMaxPivotYearSpan = 10'000;
// Cache fields read from one cache definition.
inline constexpr std::uint32_t kMaxPivotCacheFields = 16'384;
// Levels of defined names a pivot source may go through.
inline constexpr int kMaxPivotSourceDepth = 4;

}  // namespace calvix::xlsx
