// formats/xlsx/pivot/read/pivot_area_formats.h — the number formats a pivot
// table definition gives its value fields through its `formats` list (a
// differential format over a pivot area), which is where a format set on
// the report's value cells is kept instead of on the data field.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "model/styles/style.h"

namespace calvix::xlsx {

// Per data field of the file (by its position among the `dataField`
// elements, `count` of them), the number format code that the `format`
// elements of `root` (a pivotTableDefinition) give every value cell of that
// field, the last one counting; none where no such format has a number
// format. An area narrowed to some items, to labels, or of another kind
// (buttons, headers, the whole table) gives no field its format.
std::vector<std::optional<std::string>> value_area_number_formats(
    const XmlElement& root, std::span<const model::Style> dxfs, std::size_t count);

}  // namespace calvix::xlsx
