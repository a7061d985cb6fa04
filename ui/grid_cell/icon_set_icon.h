// ui/grid_cell/icon_set_icon.h — the small icon an icon-set conditional
// format puts at the left of a cell: arrows as triangles, ratings and
// quarters as a filling bar in a ring, every other set as a coloured disc.
#pragma once

#include <cstddef>
#include <string_view>

#include "ui/grid_cell/cell_painter.h"

namespace calvix::ui::grid {

// The band colour of icon `index` of a set of `count` icons.
ScreenColor icon_set_color(std::size_t count, std::size_t index) noexcept;

// Paints icon `index` (0 = lowest band) of the set `name` into `square`.
void paint_icon_set_icon(const CellPainter& painter, const ScreenRect& square,
                         std::string_view name, std::size_t index);

}  // namespace calvix::ui::grid
