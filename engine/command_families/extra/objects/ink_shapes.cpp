// engine/command_families/extra/objects/ink_shapes.cpp — the ink proximity test.
#include "engine/command_families/extra/objects/ink_shapes.h"

#include <algorithm>
#include <cmath>

namespace calvix::engine {

// Tells whether a stroke comes near a point by measuring the straight-line distance from each
// stroke point and comparing it with a tolerance taken from the size of the box.
float ink_tolerance(float width, float height) noexcept {
    float m;
    // A NaN side gives way to the other one, because std::min with a NaN returns a result that
    // depends on argument order.
    if (std::isnan(height))
        m = width;
    else if (std::isnan(width))
        m = height;
    else
        m = std::min(width, height);
    // A box of 100 by 40 gives 0.15 × 40 = 6; one of 5 by 3 is lifted to 8 and gives 1.2, as do
    // two NaN sides.
    const float side = std::isnan(m) ? 8.0f : std::max(m, 8.0f);
    return 0.15f * side;
}

bool stroke_passes_near(std::span<const std::pair<float, float>> points, float x, float y,
                        float width, float height) noexcept {
    const float tolerance = ink_tolerance(width, height);
    // An empty stroke gives false.
    return std::any_of(points.begin(), points.end(), [&](const std::pair<float, float>& p) {
        const float dx = p.first - x;
        const float dy = p.second - y;
        return std::sqrt(dx * dx + dy * dy) < tolerance;
    });
}

}  // namespace calvix::engine
