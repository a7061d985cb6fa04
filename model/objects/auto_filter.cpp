// model/objects/auto_filter.cpp — finding the filter condition of a sheet column.
#include "model/objects/auto_filter.h"

namespace calvix::model {

const FilterCriterion* criterion_at(const std::vector<ColumnCriterion>& criteria,
                                    std::uint32_t first_col, std::uint32_t col) noexcept {
    // Without this test the unsigned subtraction would wrap: column 2 with first_col 5 would give
    // offset 4294967293.
    if (col < first_col) return nullptr;
    const std::uint32_t offset = col - first_col;
    for (const ColumnCriterion& entry : criteria) {
        if (entry.first == offset) return &entry.second;
    }
    return nullptr;
}

const FilterCriterion* AutoFilter::criterion_for_column(std::uint32_t col) const noexcept {
    // Only the right edge is tested here; criterion_at turns away columns left of the range.
    if (col > range.end.col) return nullptr;
    return criterion_at(criteria, range.start.col, col);
}

}  // namespace calvix::model
