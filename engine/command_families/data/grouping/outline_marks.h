// engine/command_families/data/grouping/outline_marks.h — moving the collapsed marks of
// folded outline groups when summaries change sides (below ↔ above, right ↔
// left).
#pragma once

#include <cstdint>

#include "model/line_info.h"

namespace calvix::engine {

// Moves the collapsed marks of `lines` (a row or column map of `line_count`
// lines) for summaries now before their details (`summary_before`) or after
// them. Called only when the position changed.
void move_collapsed_marks(model::LineMap& lines, bool summary_before, std::uint32_t line_count);

}  // namespace calvix::engine
