// formats/shared/xml/xml_element.h — XmlElement: one node of the element tree that the
// part readers walk, with the accessors they read it through.
//
// Names are local names (the prefix dropped); attributes keep document order
// and duplicates; `text` is all character data standing directly inside the
// element. Accessors match names exactly and take the first match.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace calvix::xlsx {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    // The first attribute of that name, as stored.
    std::optional<std::string_view> attr(std::string_view attr_name) const;
    // The first child of that name.
    const XmlElement* child(std::string_view child_name) const;
    // Every child of that name, in document order.
    std::vector<const XmlElement*> children_named(std::string_view child_name) const;
    // Follows the names from this element, first match at each step; this
    // element for an empty path.
    const XmlElement* child_at_path(std::initializer_list<std::string_view> path) const;

    // Typed readings of an attribute, trimmed of white space; none when the
    // attribute is absent or does not read.
    std::optional<std::int64_t> attr_i64(std::string_view attr_name) const;
    std::optional<std::uint32_t> attr_u32(std::string_view attr_name) const;
    // "1", "t", "true", "on" / "0", "f", "false", "off", exact lower case.
    std::optional<bool> attr_bool(std::string_view attr_name) const;
    // Decimal floating point; infinities and NaN are refused.
    std::optional<double> attr_number(std::string_view attr_name) const;

    friend bool operator==(const XmlElement&, const XmlElement&) = default;
};

// The boolean rule of every attribute of the format, on a text.
std::optional<bool> parse_xml_bool(std::string_view text);

// ASCII decimal digits only (no sign, not empty) as a number of at most
// `max`; none otherwise.
std::optional<std::uint64_t> parse_decimal_digits(std::string_view digits, std::uint64_t max);

// An unsigned 32-bit integer in decimal digits after trimming, with an
// optional '+'; none when it does not read or does not fit.
std::optional<std::uint32_t> parse_xml_u32(std::string_view text);

// A signed 64-bit integer in decimal digits after trimming, with an optional
// sign; none when it does not read or does not fit.
std::optional<std::int64_t> parse_xml_i64(std::string_view text);

// A decimal floating-point number (optional sign, fraction, exponent) after
// trimming; none when it does not read or is not finite.
std::optional<double> parse_xml_number(std::string_view text);

}  // namespace calvix::xlsx
