// ui/app_state/window_arrangement.h — the rectangles "view.arrangeAll" lays the
// document windows out in: tiles, rows, columns or a cascade over the work
// area, in the order the command gave (the active window first).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "ui/widgets/tile_rects.h"

namespace calvix::ui {

// The step of a cascade, right and down, in screen points.
inline constexpr double kCascadeStep = 30;

// `n` rectangles inside `area` for the mode "tiled" (`tile_rects`),
// "horizontal" (full-width rows, one above the other), "vertical"
// (full-height columns side by side) or "cascade" (each one step right of
// and below the one before, all of one size); any other mode is taken as
// "tiled".
std::vector<TileRect> arranged_window_rects(std::string_view mode, const TileRect& area,
                                            std::size_t n);

}  // namespace calvix::ui
