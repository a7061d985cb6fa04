// engine/helpers/used_range.cpp — clipping ranges to the used range.
#include "engine/helpers/used_range.h"

#include <algorithm>
#include <utility>

namespace calvix::engine {

// Intersects a range with the sheet's used range by taking the larger start and the smaller end on
// each axis.
std::optional<RangeRef> clip_to_used_range(const model::Sheet& sheet, RangeRef r) {
    const std::optional<RangeRef> used = sheet.used_range();
    if (!used) return std::nullopt;
    // The max and min below need ordered corners: rows 5 to 2 become 2 to 5, which used rows 3 to
    // 9 clip to 3 to 5.
    if (r.start.row > r.end.row) std::swap(r.start.row, r.end.row);
    if (r.start.col > r.end.col) std::swap(r.start.col, r.end.col);
    if (!r.intersects(*used)) return std::nullopt;
    return RangeRef{
        {std::max(r.start.row, used->start.row), std::max(r.start.col, used->start.col)},
        {std::min(r.end.row, used->end.row), std::min(r.end.col, used->end.col)}};
}

}  // namespace calvix::engine
