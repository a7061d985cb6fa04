// formats/xlsx/write/range_list_text.h — the text of a range in an attribute
// that readers take as cells (a `ref`, a `sqref`), and the `sqref` text of a
// range list: the texts of the ranges (no "$", no sheet) joined by single
// blanks, as every worksheet rule element writes its cells.
//
// Such an attribute names its range by two corners ("E1:E1048576",
// "A3:XFD3"), never by the column or row form of formula text ("E:E",
// "3:3"): some readers take the short forms there for no cells at all and
// drop what the attribute covers. Formulas and defined names keep the short
// forms (RangeRef::to_a1).
#pragma once

#include <string>
#include <vector>

#include "core/cell_ref.h"

namespace calvix::xlsx {

// "B3" for one cell, else the top-left and bottom-right corners ("A1:C4").
void append_cell_range_text(std::string& out, const RangeRef& range);
std::string cell_range_text(const RangeRef& range);

void append_sqref_text(std::string& out, const std::vector<RangeRef>& ranges);
std::string sqref_text(const std::vector<RangeRef>& ranges);

}  // namespace calvix::xlsx
