// formats/xlsx/theme_part.h — read_theme_part: the workbook's theme part
// (xl/theme/theme1.xml) into the model's Theme: its name, twelve colours and
// fonts. The format scheme and everything else of the part is not kept.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_element.h"
#include "model/styles/theme.h"

namespace calvix::xlsx {

// Theme slots of a colour scheme in the order the part lists them, with the
// theme index each stands for.
inline constexpr std::pair<std::string_view, std::size_t> kThemeColorSlots[] = {
    {"dk1", 1},     {"lt1", 0},     {"dk2", 3},     {"lt2", 2},
    {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7},
    {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11},
};

// The (script, typeface) of the element's font children, the first 64.
std::vector<model::ScriptTypeface> theme_script_fonts(const XmlElement& font_group);

// Starts from the default theme; what cannot be read keeps its default.
model::Theme read_theme_part(const XmlElement& root);

}  // namespace calvix::xlsx
