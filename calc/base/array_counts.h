// calc/base/array_counts.h — ArrayCounts: what each legacy array formula of a
// workbook stores under the bound on stored array elements, and their sum,
// as the last recalculation run left them.
//
// Kept from run to run so that an edit need not count every spill of the
// workbook again to know the room left: each run starts from the counts,
// changes them by what it stores and frees, and leaves them for the next.
// They hold only while the dependency index they were left beside still
// follows the workbook (its generation): a workbook put back or filed anew
// has them counted again.
#pragma once

#include <cstdint>
#include <limits>

#include "calc/base/pass_tables.h"

namespace calvix::calc {

struct ArrayCounts {
    // Every formula whose count is not 0, and the sum of them all.
    CellTable<std::uint64_t> counts;
    std::uint64_t total = 0;
    // No refused formula wants fewer elements than this.
    std::uint64_t least_wanted = std::numeric_limits<std::uint64_t>::max();
    // The generation of the dependency index beside which they were left.
    std::uint64_t generation = 0;
};

}  // namespace calvix::calc
