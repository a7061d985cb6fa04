// ui/widgets/tile_rects.h — two small geometry routines of the interface: the
// rectangles of document windows arranged as tiles, and the points of a
// circular arc from which the chart view builds pie slices.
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

struct ArcPoint {
    double x = 0, y = 0;
};

// The points of indices first to last (inclusive) of an arc cut into `n`
// segments; angles in radians clockwise from straight up, y growing down.
std::vector<ArcPoint> arc_points(ArcPoint centre, double radius, double scale, double start,
                                 double end, std::size_t n, std::size_t first, std::size_t last);

}  // namespace calvix::ui
