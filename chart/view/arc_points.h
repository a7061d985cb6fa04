// chart/view/arc_points.h — the points of a circular arc, from which the
// chart view builds the outline and the mesh of a pie or doughnut slice.
#pragma once

#include <cstddef>
#include <vector>

#include "chart/primitive.h"

namespace calvix::chart {

// The points of indices `first` to `last` (inclusive) of an arc cut into `n`
// segments around `centre` at radius × scale; angles in radians clockwise
// from straight up, y growing down. Empty when `last` < `first` or n is 0.
std::vector<ChartPoint> arc_points(ChartPoint centre, double radius, double scale, double start,
                                   double end, std::size_t n, std::size_t first, std::size_t last);

}  // namespace calvix::chart
