// chart/view/arc_points.cpp — points along a circular arc.
#include "chart/view/arc_points.h"

#include <cmath>

namespace calvix::chart {

// Point i sits at start + (end - start) × i / n, so calls that share these values agree on shared
// points. Sine for x and minus cosine for y put angle 0 at the top.
std::vector<ChartPoint> arc_points(ChartPoint centre, double radius, double scale, double start,
                                   double end, std::size_t n, std::size_t first, std::size_t last) {
    std::vector<ChartPoint> out;
    // Without this check the unsigned count below would wrap.
    if (last < first || n == 0) return out;
    out.reserve(last - first + 1);
    for (std::size_t i = first; i <= last; ++i) {
        const double angle =
            start + (end - start) * static_cast<double>(i) / static_cast<double>(n);
        out.emplace_back(static_cast<float>(centre.first + std::sin(angle) * radius * scale),
                         static_cast<float>(centre.second - std::cos(angle) * radius * scale));
    }
    return out;
}

}  // namespace calvix::chart
