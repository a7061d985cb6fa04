// engine/files/chart_svg.h — a chart drawn as inline SVG for a web page: its
// data resolved, its display list drawn at the size of its anchor, and each
// primitive written as one SVG element.
//
// Text is measured with the standard Helvetica advance widths, the face the
// page names first for the chart's text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chart/primitive.h"
#include "engine/limits.h"
#include "model/objects/chart.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::engine {

// The chart of sheet `sheet` as an svg element placed by `box_style` (CSS
// declarations); none for a chart below 1 pixel either way.
std::optional<std::string> chart_svg(const model::Workbook& workbook, std::size_t sheet,
                                     const model::Chart& chart, std::string_view box_style);

// A display list of `width` × `height` as an svg element.
std::string svg_of_primitives(std::span<const chart::ChartPrimitive> primitives, float width,
                              float height, std::string_view box_style);

// A number with at most two decimals, trailing zeros and point dropped ("12.5",
// "100", "-0"); "0" for one that is not finite.
std::string svg_number(double x);

// The fill and stroke attributes of an element: the fill, or fill="none";
// then the stroke when there is one. Colours are lower-case "#rrggbb", with
// an opacity attribute when not opaque.
std::string svg_paint(const std::optional<chart::Rgba>& fill,
                      const std::optional<chart::ChartStroke>& stroke);

// The points as "x,y" texts joined by single spaces.
std::string svg_points(std::span<const chart::ChartPoint> points);

}  // namespace calvix::engine
