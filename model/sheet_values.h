// model/sheet_values.h — range_values: the values shown in a rectangle of a
// sheet, row by row, for whoever needs a block of them at once (the command
// families, the chart caches of the file writers).
#pragma once

#include <vector>

#include "core/cell_ref.h"
#include "core/value.h"
#include "model/sheet.h"

namespace calvix::model {

// One value per position of the rectangle, row by row (stored, else spilled,
// else Empty): rows × columns entries; none for a rectangle whose corners are
// out of order.
std::vector<Value> range_values(const Sheet& sheet, const RangeRef& range);

}  // namespace calvix::model
