// formats/xlsx/pivot_names.h — the texts a pivot cache and its data fields are written
// and read with: a value's item text, the aggregation names of the subtotal
// attribute and the show-as setting of a data field's extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/value.h"
#include "formats/shared/xml/xml_element.h"

namespace calvix::xlsx {

// The aggregation number a name stands for when `aggregation_from_name` knows
// none of the eleven.
inline constexpr std::uint8_t kUnknownAggregation = 255;

// The text that stands for the value in pivot items: "(blank)" for Empty, the
// General text of a number, the text itself, "TRUE"/"FALSE", the error's
// literal; an array as its first element ("(blank)" when it has none).
std::string pivot_value_text(const Value& value);

// sum 0, count 1, average 2, max 3, min 4, product 5, countNums 6, stdDev 7,
// stdDevp 8, var 9, varp 10, matched exactly and case-sensitively; 255 for
// any other text.
std::uint8_t aggregation_from_name(std::string_view name);

// The pivotShowAs attribute of the element's first dataField child; none
// when it has no such child or the child has no such attribute.
std::optional<std::string> pivot_show_as(const XmlElement& element);

}  // namespace calvix::xlsx
