// formats/xlsx/read_color.h — a colour element of a part (rgb, theme with tint,
// indexed, auto) as a model colour.
#pragma once

#include "formats/shared/xml/xml_element.h"
#include "formats/xlsx/read_context.h"
#include "model/styles/color.h"

namespace calvix::xlsx {

// auto="1" gives Auto; rgb an RGB colour from its hexadecimal (A)RGB text; theme
// 0 to 11 a theme colour with its tint in thousandths; indexed an entry of
// the palette; anything else Auto.
model::Color read_color(const XmlElement& element, const IndexedPalette& palette);

}  // namespace calvix::xlsx
