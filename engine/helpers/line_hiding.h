// engine/helpers/line_hiding.h — hiding and showing a stretch of rows or
// columns run by run, as filters do over a million rows.
#pragma once

#include <cstdint>
#include <vector>

#include "model/line_info.h"

namespace calvix::engine {

// Sets the hidden flag of the lines from `first` on: `hidden[i]` for line
// first + i. Hiding gives a line a record when it has none; showing changes
// only lines that have one and, with `drop_plain`, removes a record left with
// nothing but defaults. Equal neighbours are worked as one span, so the cost
// follows the runs of the map and of the flags, not the lines.
void set_lines_hidden(model::LineMap& lines, std::uint32_t first, const std::vector<bool>& hidden,
                      bool drop_plain);

}  // namespace calvix::engine
