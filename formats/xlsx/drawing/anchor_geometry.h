// formats/xlsx/drawing/anchor_geometry.h — between the model's Anchor (a cell, a pixel
// offset and a pixel size) and the drawing part's anchors (cell markers with
// EMU offsets, or absolute EMU positions), over the sheet's own column widths
// and row heights.
//
// Reading clamps every length to non-negative pixels; writing always gives a
// twoCellAnchor whose editAs attribute carries the mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/shared/xml/xml_element.h"
#include "model/objects/anchor.h"
#include "model/sheet.h"

namespace calvix::xlsx {

inline constexpr double kEmuPerPixel = 9525.0;
inline constexpr double kEmuPerPoint = 12700.0;

// One cell marker (`from` or `to`): the cell and the pixel offset inside it.
struct AnchorMarker {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    float dx = 0;
    float dy = 0;

    friend bool operator==(const AnchorMarker&, const AnchorMarker&) = default;
};

// An EMU length as pixels: /9525, within ±10,000,000, then negatives as 0;
// a text that is not an integer counts as 0.
float emu_text_to_pixels(std::optional<std::string_view> text);

// The col, row, colOff and rowOff children of a marker; columns within
// 0..16383, rows within 0..1048575.
AnchorMarker read_anchor_marker(const XmlElement& marker);

// A twoCellAnchor, oneCellAnchor or absoluteAnchor element as an Anchor;
// none for other names and for cell anchors without `from`.
std::optional<model::Anchor> read_anchor(const model::Sheet& sheet, const XmlElement& element);

// round(max(v, 0) × 9525) as a signed 64-bit EMU count, saturating; NaN 0.
std::int64_t pixels_to_emu(double pixels);

struct AnchorXml {
    std::string open;  // the element's start tag with its from and to markers
    std::string_view close;
};

// The anchor as a twoCellAnchor: its end cell and offsets found from the
// sheet's geometry; the caller writes the object and clientData in between.
AnchorXml two_cell_anchor_xml(const model::Sheet& sheet, const model::Anchor& anchor);

// The transform of an object of the anchor's size, at offset 0 0 (the anchor
// carries the position): tag "a:xfrm" inside spPr, "xdr:xfrm" on frames.
std::string xfrm_xml(std::string_view tag, const model::Anchor& anchor);

}  // namespace calvix::xlsx
