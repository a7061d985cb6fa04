// formats/xlsx/write/range_list_text.cpp — range texts of cell-range attributes.
#include "formats/xlsx/write/range_list_text.h"

#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

void append_cell_range_text(std::string& out, const RangeRef& range) {
    push_cell_ref(out, range.start.row, range.start.col);
    // A single cell is written once, "B3" and not "B3:B3". Otherwise both corners keep row and
    // column, so a whole column comes out as "E1:E1048576".
    if (range.start == range.end) return;
    out += ':';
    push_cell_ref(out, range.end.row, range.end.col);
}

std::string cell_range_text(const RangeRef& range) {
    std::string out;
    append_cell_range_text(out, range);
    return out;
}

// Blanks go only between the ranges of this list, never before the first, so text already in `out`
// is not separated from it. An empty list appends nothing.
void append_sqref_text(std::string& out, const std::vector<RangeRef>& ranges) {
    bool first = true;
    for (const RangeRef& range : ranges) {
        if (!first) out += ' ';
        first = false;
        append_cell_range_text(out, range);
    }
}

std::string sqref_text(const std::vector<RangeRef>& ranges) {
    std::string out;
    append_sqref_text(out, ranges);
    return out;
}

}  // namespace calvix::xlsx
