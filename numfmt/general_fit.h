// numfmt/general_fit.h — General display of a number within a width.
//
// The renderer uses this for the General format, General sections and
// numbers shown through a text section; the print layout and the interface
// call it to fit numbers into narrow places. It is separate from the core's
// `format_general` (values turned into text by formulas), which has its own
// rules.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace calvix::numfmt {

// x (with its sign) in at most `budget` characters: plain notation when it
// fits with the digits rounded away, else exponent notation ("1.23457E+11").
// Nothing for non-finite x and budgets too small for any form.
std::optional<std::string> format_general_fit(double x, std::size_t budget);

// The same text appended to `out`; false, with nothing appended, when
// nothing fits. Builds the common short decimals ("12.5", "-3") in place,
// for callers that write many numbers into one text.
bool append_general_fit(std::string& out, double x, std::size_t budget);

}  // namespace calvix::numfmt
