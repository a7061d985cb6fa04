// formats/xlsx/write/range_list_text.h — the `sqref` text of a range list: the A1
// texts of the ranges (no "$", no sheet) joined by single blanks, as every
// worksheet rule element writes its cells.
#pragma once

#include <string>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::xlsx {

void append_sqref_text(std::string& out, const std::vector<RangeRef>& ranges);
std::string sqref_text(const std::vector<RangeRef>& ranges);

}  // namespace calvix::xlsx
