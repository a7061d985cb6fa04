// model/sheet_values.cpp — the values of a rectangle.
#include "model/sheet_values.h"

#include <algorithm>
#include <cstdint>

namespace calvix::model {

std::vector<Value> range_values(const Sheet& sheet, const RangeRef& range) {
    std::vector<Value> out;
    if (range.end.row < range.start.row || range.end.col < range.start.col) return out;
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(rows * cols, 1u << 20)));
    for (std::uint64_t r = 0; r < rows; ++r)
        for (std::uint64_t c = 0; c < cols; ++c)
            out.push_back(sheet.value_at(static_cast<std::uint32_t>(range.start.row + r),
                                         static_cast<std::uint32_t>(range.start.col + c)));
    return out;
}

}  // namespace calvix::model
