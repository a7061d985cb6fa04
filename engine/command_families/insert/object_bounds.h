// engine/command_families/insert/object_bounds.h — the bounds every floating object's size
// and offsets are kept within, whichever command sets them.
//
// Anchors store 32-bit floats: a number such as 1e39 would become an infinite
// float that no file can hold, so a workbook could no longer be saved. Sizes
// take the bounds of moving an object; offsets are kept within a million
// units, far past any sheet's extent.
#pragma once

#include <algorithm>

#include "engine/limits.h"

namespace calvix::engine {

inline constexpr double kMinObjectWidth = 1;

inline float object_width(double w) noexcept {
    return static_cast<float>(std::clamp(w, kMinObjectWidth, kMaxObjectSide));
}
// A line is 0 high.
inline float object_height(double h) noexcept {
    return static_cast<float>(std::clamp(h, 0.0, kMaxObjectSide));
}
inline float object_offset(double d) noexcept {
    return static_cast<float>(std::clamp(d, -kMaxObjectOffset, kMaxObjectOffset));
}

}  // namespace calvix::engine
