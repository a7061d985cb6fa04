// functions/arrays/number_key_sort.h — the sorted order of a key column of
// numbers without the comparator, when it is the order the stable merge sort
// under compare_numbers gives.
//
// compare_numbers differs from the plain order of doubles only where it finds
// two different numbers Equal (within its tolerance and equal once rounded to
// 15 digits); it never reverses two numbers. So when no two different numbers
// of the column compare Equal, the comparator is a strict weak order on the
// column and every stable sort under it gives the plain stable order: numbers
// by value, equal ones by record number, which the records are sorted by
// directly (distributed to buckets by value, then each bucket sorted). Whether that
// holds is checked on the sorted result, pair by neighbouring pair: two
// neighbours far enough apart (by twice the tolerance, so rounding in the
// check cannot matter) keep any two numbers on either side of them apart,
// and so do two neighbours whose 15-digit roundings differ (rounding keeps
// the order). When a pair passes neither test the caller sorts the general
// way.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "functions/arrays/sort_key.h"

namespace calvix::functions {

// The record numbers 0 .. count - 1 sorted by `key` (every record's key a
// number; count below 2^32), equal numbers in input order; none when the
// plain order may differ from the comparator's (see above) or a key is NaN,
// and none as well when two keys are equal and `ties_allowed` is false (later
// keys would then have to decide).
std::optional<std::vector<std::uint32_t>> plain_number_order(const KeyColumn& key,
                                                             std::size_t count, bool ties_allowed);

}  // namespace calvix::functions
