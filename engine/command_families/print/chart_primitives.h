// engine/command_families/print/chart_primitives.h — a chart's or sparkline's display
// list written into a PDF page at an origin and scale, as vector operations
// and text, colours flattened over white.
#pragma once

#include <span>

#include "chart/primitive.h"
#include "pdf/pdf_document.h"

namespace calvix::engine {

// Each point (x, y) lands at (x × scale + ox, y × scale + oy) points.
void draw_chart_primitives(pdf::PdfPage& pdf, std::span<const chart::ChartPrimitive> primitives,
                           float ox, float oy, float scale);

}  // namespace calvix::engine
