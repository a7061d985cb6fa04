// ui/grid/zoom_gesture.h — turning wheel notches over the grid into zoom
// steps, and the frame step of the zoom animation.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/grid/view_state.h"

namespace calvix::ui::grid {

// Adds `notches` (one wheel notch counts 1.0; positive zooms in) made at
// `now` seconds to the gesture of (document, sheet) whose zoom is
// `sheet_zoom`. Notches more than 0.75 s after the last ones start afresh;
// each whole notch (from 0.6 on) moves one zoom preset. True when the
// gesture's target changed (it is then animating toward it).
bool add_zoom_notches(ZoomGesture& gesture, std::uint64_t document, std::uint64_t sheet,
                      std::uint16_t sheet_zoom, float notches, double now);

// The zoom to apply in this frame of the gesture's animation, or none when
// nothing animates (or somebody else changed the zoom, which ends it).
// `instant` applies the target at once; otherwise `dt` seconds of easing.
std::optional<std::uint16_t> zoom_animation_step(ZoomGesture& gesture, std::uint64_t document,
                                                 std::uint64_t sheet, std::uint16_t sheet_zoom,
                                                 bool instant, double dt);

}  // namespace calvix::ui::grid
