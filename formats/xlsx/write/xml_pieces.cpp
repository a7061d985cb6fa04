// formats/xlsx/write/xml_pieces.cpp — attributes and text elements.
#include "formats/xlsx/write/xml_pieces.h"

#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

// Appends markup to the end of a caller's string, so part writers can build in one buffer; values
// go in unchecked, and just the escaping variant passes its text through escape_xml_attr before
// sharing the plain attribute path.
void push_attr(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

void push_escaped_attr(std::string& out, std::string_view name, std::string_view text) {
    push_attr(out, name, escape_xml_attr(text));
}

void push_text_element(std::string& out, std::string_view name, std::string_view value) {
    out += '<';
    out += name;
    out += '>';
    out += value;
    out += "</";
    out += name;
    out += '>';
}

}  // namespace calvix::xlsx
