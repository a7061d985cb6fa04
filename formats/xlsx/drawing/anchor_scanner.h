// formats/xlsx/drawing/anchor_scanner.h — scan_anchor_element: a drawing's anchor
// element built straight from the part's bytes, ahead of the tokenizer.
//
// Anchors in the forms that writers make (start and end tags, attributes,
// character data with references) are built here into the same element the
// tree would build. Anything else is declined and goes to the tree:
// comments, CDATA, processing instructions, attribute values that
// normalisation would change, stray bytes in tags, end tags that do not
// repeat their start tag's name exactly, carriage returns in text, bytes
// that are not UTF-8, and anchors too deep, too many elements or too large
// for the scanner. A declined anchor leaves `out` in no particular state.
#pragma once

#include <string_view>

#include "formats/shared/xml/xml_element.h"
#include "formats/shared/xml/xml_tree.h"

namespace calvix::xlsx {

// Builds the element at the start of `bytes` into `out` (whose buffers are
// reused from anchor to anchor), under the parse's bounds.
RawScan scan_anchor_element(std::string_view bytes, const RawElementBounds& bounds,
                            XmlElement& out);

}  // namespace calvix::xlsx
