// formats/xlsx/absolute_range_text.cpp — absolute range texts.
#include "formats/xlsx/absolute_range_text.h"

#include <cstdint>
#include <utility>

#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

// Row and column indexes are zero-based, so 1 is added to each row: row 4, column 2 gives $C$5. A
// range covering the whole sheet counts as both whole rows and whole columns, so it takes neither
// short form and is written with both corners. The start is expected not to lie after the end;
// nothing here reorders them.
std::string absolute_range_text(const RangeRef& range) {
    const auto [r1, c1] = std::pair(range.start.row, range.start.col);
    const auto [r2, c2] = std::pair(range.end.row, range.end.col);
    const bool whole_rows = c1 == 0 && c2 == kLastCol;
    const bool whole_cols = r1 == 0 && r2 == kLastRow;
    std::string out;
    if (whole_rows && !whole_cols) {
        out += '$';
        push_decimal(out, std::uint64_t{r1} + 1);
        out += ":$";
        push_decimal(out, std::uint64_t{r2} + 1);
        return out;
    }
    if (whole_cols && !whole_rows) return "$" + column_letters(c1) + ":$" + column_letters(c2);
    out = "$" + column_letters(c1) + "$";
    push_decimal(out, std::uint64_t{r1} + 1);
    if (r1 == r2 && c1 == c2) return out;
    out += ":$" + column_letters(c2) + "$";
    push_decimal(out, std::uint64_t{r2} + 1);
    return out;
}

}  // namespace calvix::xlsx
