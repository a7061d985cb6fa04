// ui/grid_cell/text_measure.h — measure_text_with_fonts: the width of one line
// of cell text in the interface's own fonts, the measurer the App gives the
// engine for AutoFit and row heights.
#pragma once

#include <string_view>

#include "model/styles/style.h"

struct ImGuiContext;

namespace calvix::ui::grid {

// The width in pixels of `text` in the cell font of `style` at its size
// (points × 96 / 72), in the fonts of `context`: with `exact` the one-line
// layout's width, else the sum of the glyph advances plus 0.5. Without the
// font (no context, fonts not set up, no such family) the estimate of
// engine/text_metrics.
float measure_text_with_fonts(ImGuiContext* context, std::string_view text,
                              const model::Style& style, bool exact);

}  // namespace calvix::ui::grid
