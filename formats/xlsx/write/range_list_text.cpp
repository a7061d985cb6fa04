// formats/xlsx/write/range_list_text.cpp — A1 texts of range lists.
#include "formats/xlsx/write/range_list_text.h"

namespace calvix::xlsx {

void append_sqref_text(std::string& out, const std::vector<RangeRef>& ranges) {
    bool first = true;
    for (const RangeRef& range : ranges) {
        if (!first) out += ' ';
        first = false;
        out += range.to_a1();
    }
}

std::string sqref_text(const std::vector<RangeRef>& ranges) {
    std::string out;
    append_sqref_text(out, ranges);
    return out;
}

}  // namespace calvix::xlsx
