// ui/grid_selection/selection_glide.h — SelectionGlide: the selection
// rectangle glides from where it was drawn to its new place over 0.12 s,
// slowing as it arrives, instead of jumping. One per window, held in the
// App; the selection overlay asks it once per frame what to draw.
#pragma once

#include <cstdint>

#include "core/cell_ref.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::ui::grid {

// What one frame asks the glide for.
struct GlideTarget {
    std::uint64_t document_id = 0;
    std::uint64_t sheet_index = 0;
    RangeRef range;
    // From the range's first cell's screen rectangle to its last cell's.
    ScreenRect target;
    // The frame's cell area.
    ScreenRect cells;
    double time = 0;  // seconds
    std::uint64_t frame = 0;
    // Animations allowed: the setting is on, no pointer button held.
    bool animate = true;
};

struct SelectionGlide {
    bool has_target = false;
    std::uint64_t document_id = 0;
    std::uint64_t sheet_index = 0;
    RangeRef range;
    ScreenRect shown;
    // The animation's start minus its target, per corner coordinate.
    ScreenRect offset;
    double start_time = 0;
    std::uint64_t frame = 0;
    // Set while the rectangle is still moving: the caller asks for frames.
    bool animating = false;

    // The rectangle to show this frame; updates the state.
    static ScreenRect update(SelectionGlide& state, const GlideTarget& target);
};

// How long a glide lasts, seconds.
inline constexpr double kGlideSeconds = 0.12;

}  // namespace calvix::ui::grid
