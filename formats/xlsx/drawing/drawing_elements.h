// formats/xlsx/drawing/drawing_elements.h — element readers the drawing and chart
// parts share: the colour of a DrawingML fill, the chart kind of a plot, the
// trendline of a series, and the brace trimming of array constants. None of
// them adds notes or fails; what does not read gives none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/shared/xml/xml_element.h"
#include "model/objects/chart.h"
#include "model/styles/color.h"

namespace calvix::xlsx {

// The colour of a fill element (solidFill, …): its srgbClr, else sysClr's
// lastClr, else schemeClr as a theme slot with tint 0. Modifiers are not read.
std::optional<model::Color> read_drawing_color(const XmlElement& fill);

// The kind of a plot element of plotArea (barChart, lineChart, …); none for
// plots the model has no kind for.
std::optional<model::ChartKind> plot_chart_kind(const XmlElement& plot);

// A series' trendline element; none for a type the model does not know.
std::optional<model::Trendline> read_trendline(const XmlElement& element);

// The text without any '{' and '}' at either end.
std::string_view trim_braces(std::string_view text);

// The texts of the first `t` child of every element named `name`, appended
// in order (a paragraph's runs: breaks and fields add nothing).
void run_text(const std::vector<XmlElement>& elements, std::string_view name, std::string& out);

// A copy of the text when present, else of the fallback.
std::string text_or_default(const std::optional<std::string>& text, std::string_view fallback);

}  // namespace calvix::xlsx
