// engine/helpers/selection_text.h — the text form of a selection as command
// results show it: the A1 texts of its ranges joined by commas.
#pragma once

#include <span>
#include <string>

#include "core/cell_ref.h"

namespace calvix::engine {

// Each range's A1 text (RangeRef::to_a1) in list order, joined with "," and
// no spaces; an empty list gives an empty text.
std::string selection_text(std::span<const RangeRef> ranges);

}  // namespace calvix::engine
