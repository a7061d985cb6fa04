// ui/app_state/control_state.cpp — the viewport's generation number.
#include "ui/app_state/control_state.h"

namespace calvix::ui {

std::uint64_t viewport_generation(ControlState& control, const ViewportSnapshot& snapshot) {
    // The first snapshot counts as a change, so a fresh counter goes from 0 to 1.
    if (control.last_snapshot && control.last_snapshot->same_as(snapshot))
        return control.viewport_generation_counter;
    control.last_snapshot = snapshot;
    // Stays at the maximum rather than wrapping round to 0, below numbers already given.
    if (control.viewport_generation_counter != UINT64_MAX) ++control.viewport_generation_counter;
    return control.viewport_generation_counter;
}

}  // namespace calvix::ui
