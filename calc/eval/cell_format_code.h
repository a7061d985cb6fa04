// calc/eval/cell_format_code.h — the short code by which CELL("format") reports
// what kind of number format a cell has: G for General, F2 for fixed with two
// decimals, ,2 with thousands separators, C0 currency, P1 percent, S2
// scientific, D1 and D9 dates and times.
//
// The code is read off the format code's characters alone (no format is
// parsed), so any text classifies, a malformed one included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace calvix::calc {

// The CELL("format") code of a number-format code (letters in any case).
std::string cell_format_code(std::string_view format);

// The number of "0" characters right after the first "." of the code (0
// without a "."): the decimals the code above reports.
std::size_t format_decimals(std::string_view format) noexcept;

}  // namespace calvix::calc
