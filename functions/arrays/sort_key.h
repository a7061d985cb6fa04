// functions/arrays/sort_key.h — the order in which SORT, SORTBY, GROUPBY and
// PIVOTBY place rows: sort_key_compare over lists of keys, and the stable
// merge sort of records by their keys.
//
// Ascending, the order is numbers (smallest first), texts ignoring case,
// FALSE then TRUE, errors, blanks; descending reverses all of it except the
// blanks, which always go last. Two errors are equal whatever their kinds.
// compare_values is not a strict weak order (its numeric tolerance is not
// transitive), so the records go through a stable merge sort, never
// std::sort: equal keys keep their input order in either direction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/compare_values.h"
#include "core/value.h"

namespace calvix::functions {

// Ascending (+1) or descending (-1), one per key position.
using SortOrder = std::int8_t;

// Whether key x goes before (Less) or after (Greater) key y at one position,
// or neither (Equal).
Ordering sort_key_compare(const Value& x, const Value& y, SortOrder order) noexcept;

// The same over whole key lists of equal length, position by position.
Ordering sort_key_compare(std::span<const Value> x, std::span<const Value> y,
                          std::span<const SortOrder> orders) noexcept;

// One key position of the records to sort: record i's key is
// first[i * stride] for i < size, a blank beyond (a by_array shorter than the
// array). The column only borrows the values.
struct KeyColumn {
    const Value* first = nullptr;
    std::size_t stride = 1;
    std::size_t size = 0;
    SortOrder order = 1;
    Value blank;

    const Value& at(std::size_t i) const noexcept { return i < size ? first[i * stride] : blank; }
};

// The record numbers 0 .. count - 1 (count below 2^32) in sorted order by
// the key columns, first to last; records that compare equal keep their
// input order.
std::vector<std::uint32_t> stable_sorted_records(std::size_t count,
                                                 std::span<const KeyColumn> keys);

}  // namespace calvix::functions
