// formats/xlsx/style_length.h — a length in points read from the CSS-like style text
// of a VML shape ("position:absolute;width:108pt;height:59.25pt").
#pragma once

#include <optional>
#include <string_view>

namespace calvix::xlsx {

// The first "name:value" item whose trimmed name equals `property` ignoring
// ASCII case decides: its trimmed value must end in "pt" and the number
// before it must be above 0 and below 1,000,000. None otherwise, and when no
// item has the name.
std::optional<double> style_length_pt(std::string_view style, std::string_view property);

}  // namespace calvix::xlsx
