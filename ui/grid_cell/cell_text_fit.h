// ui/grid_cell/cell_text_fit.h — two placements the cell text layout asks
// of the style layer: the smaller font of a cell that shrinks its text to
// fit, and the origin of a rotated block of text in the cell.
#pragma once

#include <imgui.h>

#include <optional>
#include <string_view>

#include "model/styles/style.h"
#include "ui/grid_cell/cell_fonts.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::ui::grid {

// The same family at a smaller size (size × a / w × 0.97, at least 1, with
// a = max(available_width, 1) and w the single-line width of `text`), or
// none when the text already fits or cannot be measured.
std::optional<FontId> shrink_font_to_fit(const CellFonts& fonts, std::string_view text,
                                         const FontId& font, float available_width);

// Where the text's own origin goes so that its block of `width` × `height`,
// turned by `angle` radians (positive clockwise on screen), lands in `rect`
// as the alignments ask, `inset` and `indent` points in.
ImVec2 rotated_text_origin(const ScreenRect& rect, float width, float height, float angle,
                           model::HAlign h, model::VAlign v, float inset, float indent);

}  // namespace calvix::ui::grid
