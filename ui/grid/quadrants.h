// ui/grid/quadrants.h — the frozen-pane quadrants of a frame: the scrolled
// block first, then the frozen-rows strip, the frozen-columns strip and the
// corner, each present only when its panes are frozen.
#pragma once

#include <vector>

#include "ui/grid/geometry.h"

namespace calvix::ui::grid {

// The rows (columns) of the scrolling pane that the cell area shows:
// first and last, inclusive.
std::pair<std::uint32_t, std::uint32_t> scrolled_rows(const GridGeometry& g) noexcept;
std::pair<std::uint32_t, std::uint32_t> scrolled_cols(const GridGeometry& g) noexcept;

// At most four quadrants, in painting order.
std::vector<GridQuadrant> grid_quadrants(const GridGeometry& g);

}  // namespace calvix::ui::grid
