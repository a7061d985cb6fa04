// engine/helpers/used_range.h — a range cut down to the sheet's used range,
// so walks over whole columns or the whole sheet cost only what exists.
#pragma once

#include <optional>

#include "core/cell_ref.h"
#include "model/sheet.h"

namespace calvix::engine {

// The part of `range` (corners in either order) inside the sheet's used
// range; none when the sheet has none or the two do not meet.
std::optional<RangeRef> clip_to_used_range(const model::Sheet& sheet, RangeRef range);

}  // namespace calvix::engine
