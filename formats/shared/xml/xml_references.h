// formats/shared/xml/xml_references.h — what the readers of package XML expand: the
// five predefined entities and character references, never anything a
// document declares.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace calvix::xlsx {

// The character a reference body ("amp", "#65", "#x41") stands for; none for
// any other entity, U+0000, a surrogate or a value beyond U+10FFFF.
std::optional<char32_t> expand_xml_reference(std::string_view body);

// Attribute-value normalisation: references expanded, literal tab, line feed
// and carriage return (a CR LF pair once) each made one space, bytes that
// are not UTF-8 replaced. None when a reference cannot be expanded or an '&'
// has no ';'.
std::optional<std::string> normalise_xml_attribute(std::string_view raw);

}  // namespace calvix::xlsx
