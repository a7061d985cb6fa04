// ui/app_state/viewport.h — ViewportSnapshot: the main window's geometry and state
// as one frame saw it, read from the toolkit or from the frame's raw input.
#pragma once

#include <cstdint>

#include "ui/toolkit/input.h"

namespace calvix::ui {

namespace toolkit {
class Context;
}

enum class TriState : std::uint8_t { No, Yes, Unknown };

struct ViewportSnapshot {
    // Largest texture side in pixels; 0 when not reported (no limit).
    std::uint64_t max_texture_side = 0;
    std::uint64_t viewport = 0;
    float pixels_per_point = 1;
    float zoom_factor = 1;
    bool size_known = false;
    float width_points = 0;
    float height_points = 0;
    TriState minimized = TriState::Unknown;
    TriState maximized = TriState::Unknown;
    TriState restored = TriState::Unknown;

    // Floats compare as floats (a NaN never equals); the size counts only
    // when known.
    bool same_as(const ViewportSnapshot& other) const noexcept;
};

// The snapshot of a frame's raw input; the zoom and, when the input gives
// none, the pixels per point come from the context.
ViewportSnapshot viewport_snapshot_from_input(const toolkit::RawInput& input,
                                              const toolkit::Context& context);
// The snapshot of the context's current frame.
ViewportSnapshot viewport_snapshot(const toolkit::Context& context);

}  // namespace calvix::ui
