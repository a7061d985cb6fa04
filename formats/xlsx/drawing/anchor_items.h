// formats/xlsx/drawing/anchor_items.h — read_anchor_items: the objects of one drawing
// anchor, read from its element and the sheet alone.
//
// Pictures and shapes are read whole here; what needs the read's context (a
// picture's media part, a chart frame's part, the notes and the object ids)
// is left for the drawing reader, which takes the items in order. Nothing
// here writes to the sheet or the context, so the anchors of one drawing may
// be read side by side.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "formats/shared/xml/xml_element.h"
#include "model/objects/anchor.h"
#include "model/objects/shape.h"
#include "model/sheet.h"

namespace calvix::xlsx {

class RelationshipsById;
struct PartRelationship;

// A picture that embeds a part: the first internal relationship of its Id
// (none when the picture is linked) and its alternative text.
struct AnchorPicture {
    const PartRelationship* rel = nullptr;
    std::string alt;
    // The blip names an SVG image beside its bitmap, which alone is read.
    bool svg = false;
};
// Grouped shapes, passed over with a note.
struct AnchorGroup {};
// A chart frame, read with its chart's part.
struct AnchorFrame {
    XmlElement element;
};
using AnchorItem = std::variant<AnchorPicture, model::Shape, AnchorGroup, AnchorFrame>;

struct AnchorItems {
    std::optional<model::Anchor> anchor;  // none: the anchor holds nothing the model keeps
    std::vector<AnchorItem> items;        // in document order; shapes without ids yet
};

// Reads `element` (a twoCellAnchor, oneCellAnchor or absoluteAnchor) into
// `out`, whose buffers are reused.
void read_anchor_items(const model::Sheet& sheet, const RelationshipsById& rels,
                       const XmlElement& element, AnchorItems& out);

}  // namespace calvix::xlsx
