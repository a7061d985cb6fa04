// ui/widgets/tile_rects.h — the rectangles of document windows arranged as
// tiles.
#pragma once

#include <cstddef>
#include <vector>

namespace calvix::ui {

struct TileRect {
    double x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const TileRect&, const TileRect&) = default;
};

// `n` windows in ⌈√n⌉ columns; the last row's windows share the full width.
std::vector<TileRect> tile_rects(const TileRect& area, std::size_t n);

}  // namespace calvix::ui
