// engine/command_families/extra/objects/ink_shapes.h — the proximity test of turning an ink stroke
// into a shape, and the default texts of chart elements.
#pragma once

#include <span>
#include <string>
#include <utility>

namespace calvix::engine {

// The distance under which a stroke point counts as near: 0.15 × the larger
// of the box's smaller side and 8 (points measured from the box's top left).
float ink_tolerance(float width, float height) noexcept;

// True when some stroke point lies strictly closer than ink_tolerance to
// (x, y).
bool stroke_passes_near(std::span<const std::pair<float, float>> points, float x, float y,
                        float width, float height) noexcept;

// The title a newly shown axis title gets.
inline std::string default_axis_title() {
    return "Axis Title";
}

}  // namespace calvix::engine
