// formats/xlsx/drawing/ink_shape_reader.h — read_ink_shape: the custom-geometry shape
// element the writer makes for an ink stroke (one open path, no fill, a
// flat-capped outline in the pen's colour and width) back into an Ink shape.
//
// Only that exact form is an ink stroke, within small tolerances; any other
// custom geometry is declined and read as an ordinary shape.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "model/objects/anchor.h"
#include "model/objects/shape.h"

namespace calvix::xlsx {

// The only element of that name in the list; none when there is none or more.
const XmlElement* unique_child(const std::vector<XmlElement>& elements, std::string_view name);

// The ink shape of an `sp` element placed by `anchor`, or none. The points
// are scaled from the path's box to the anchor's; the pen width comes back in
// bits 16 to 23 of an RGB fill.
std::optional<model::Shape> read_ink_shape(const XmlElement& sp, const model::Anchor& anchor);

}  // namespace calvix::xlsx
