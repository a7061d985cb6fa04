// formats/xlsx/styles_part.h — read_styles_part: the styles part's element tree into
// model styles: one Style per cell format (cellXfs), the differential
// formats, the indexed palette, the named cell styles and the custom number
// formats. Never fails: missing or malformed pieces fall back to defaults.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/feature_property_bags.h"
#include "formats/xlsx/read_context.h"
#include "model/styles/style.h"

namespace calvix::xlsx {

struct StylesPart {
    std::vector<model::Style> cell_formats;
    std::vector<model::Style> dxfs;
    IndexedPalette palette;
    std::vector<std::pair<std::string, model::Style>> cell_styles;
    std::map<std::uint32_t, std::string> number_formats;
};

// `checkbox_flags`: per complement of the feature property bags, whether it
// makes a cell a checkbox. `minor_font`: the theme's body font name.
StylesPart read_styles_part(const XmlElement& root, const CheckboxFlags& checkbox_flags,
                            std::string_view minor_font);

}  // namespace calvix::xlsx
