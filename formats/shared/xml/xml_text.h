// formats/shared/xml/xml_text.h — the one way every xlsx writer puts text and numbers
// into XML: escaping of element text and attribute values, number text,
// string items, cell references and percent-encoding.
//
// Characters that XML 1.0 cannot carry (most C0 controls, U+FFFE, U+FFFF) are
// dropped by both escaping functions; string items keep them through the
// _xHHHH_ escapes applied first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/phonetic.h"

namespace calvix::xlsx {

// & < > as entities, CR as &#13;; quotes and tab and line feed kept.
std::string escape_xml_text(std::string_view text);
// For a double-quoted attribute value: & < > " and tab, LF, CR as references.
std::string escape_xml_attr(std::string_view text);

// An integer below 1e15 without point; otherwise the shortest digits that
// read back exactly, positional from 1e-4 to below 1e16 (with at least one
// fractional digit), else mantissa "E" exponent. Infinities and NaN give "0".
std::string format_xml_number(double x);

// A complete t element, xml:space="preserve" when the text needs it.
std::string text_element_xml(std::string_view text);

// What goes between the si tags: the t element, then the phonetic runs that
// fit the text and the phonetic properties when given.
std::string string_item_xml(std::string_view text, const model::PhoneticString* phonetic = nullptr);

// Appends the A1 reference of a 0-based row and column.
void push_cell_ref(std::string& out, std::uint32_t row, std::uint32_t col);
// Appends the decimal digits of `value`.
void push_decimal(std::string& out, std::uint64_t value);
// The same for a signed value, with a minus sign when negative.
void push_signed_decimal(std::string& out, std::int64_t value);
// The low 4 × `digits` bits of `value` as that many upper-case hexadecimal
// digits, leading zeros included.
void push_hex_digits(std::string& out, std::uint64_t value, int digits);

// ASCII other than letters, digits and ! $ & ' ( ) + , - . ; = @ _ ~ becomes
// %HH; characters above U+007F are kept as they stand.
std::string percent_encode(std::string_view text);

}  // namespace calvix::xlsx
