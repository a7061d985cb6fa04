// numfmt/bracket_item.h — reading the content of one "[…]" item of a section
// (private to the tokenizer).
#pragma once

#include <string_view>

#include "numfmt/tokenizer.h"

namespace calvix::numfmt {

// Applies the bracket item whose content (the text between '[' and ']') is
// given to the section being read: a colour, a condition, a currency symbol,
// an elapsed-time part, or nothing.
void apply_bracket_item(std::string_view content, ParsedSection& section);

// Reads a decimal floating-point number (optional sign, digits with an
// optional point, optional exponent, nothing else); nothing when the text is
// not of that form or the number is not finite. A number too small for a
// double reads as zero.
std::optional<double> read_condition_number(std::string_view text);

}  // namespace calvix::numfmt
