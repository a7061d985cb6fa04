// formats/xlsx/write/drawing_part_writer.h — write_drawing_part: a worksheet's
// pictures, charts and shapes as the text of its drawing part (xdr:wsDr),
// each in a twoCellAnchor, and the RGB colour text drawings and charts share.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/sheet.h"
#include "model/styles/theme.h"

namespace calvix::xlsx {

// One object of a drawing and the Id under which the drawing's relationships
// hold its target (the media part of a picture, the chart part of a chart;
// none for a shape).
struct DrawingItem {
    enum class Kind { Picture, Chart, Shape };
    Kind kind = Kind::Shape;
    const model::Image* picture = nullptr;
    const model::Chart* chart = nullptr;
    const model::Shape* shape = nullptr;
    std::string rel_id;
};

// Six upper-case hexadecimal digits, two per channel.
std::string rgb_hex(const model::Rgb& rgb);

// `<a:srgbClr val="RRGGBB"/>` of the colour resolved with the theme (a slot
// past the twelve is black, then tinted); empty for Auto.
std::string srgb_color_xml(const model::Color& color, const model::Theme& theme);

// True for the kinds written as chartex parts (Histogram, Waterfall, Funnel,
// Treemap, Sunburst, BoxWhisker).
bool is_chartex_kind(model::ChartKind kind) noexcept;

// A drawing writes its items in runs of at least this many, side by side.
inline constexpr std::size_t kDrawingItemsPerRun = 1024;

// The part's text; item i gets the object id i + 2 and the name number i + 1.
// Up to `threads` threads write runs of the items; the text does not depend
// on their number.
std::string write_drawing_part(const model::Sheet& sheet, const model::Theme& theme,
                               const std::vector<DrawingItem>& items, unsigned threads = 1);

}  // namespace calvix::xlsx
