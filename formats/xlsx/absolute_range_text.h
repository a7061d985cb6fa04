// formats/xlsx/absolute_range_text.h — the absolute A1 text of a range as the
// package writes print areas and the reader gives pivot sources.
#pragma once

#include <string>

#include "core/cell_ref.h"

namespace calvix::xlsx {

// $A:$B for whole columns, $1:$2 for whole rows, $C$5 for one cell,
// $A$1:$D$10 otherwise.
std::string absolute_range_text(const RangeRef& range);

}  // namespace calvix::xlsx
