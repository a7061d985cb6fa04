// formats/xlsx/write/xml_pieces.h — the small pieces every part writer appends: an
// attribute and an element holding text. Values are written as given
// (already escaped, or digits); `push_escaped_attr` escapes for the caller.
#pragma once

#include <string>
#include <string_view>

namespace calvix::xlsx {

// ` name="value"`.
void push_attr(std::string& out, std::string_view name, std::string_view value);
// ` name="…"` with the text escaped for an attribute value.
void push_escaped_attr(std::string& out, std::string_view name, std::string_view text);
// `<name>value</name>`.
void push_text_element(std::string& out, std::string_view name, std::string_view value);

}  // namespace calvix::xlsx
