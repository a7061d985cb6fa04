// ui/toolkit/click_count.cpp — successive clicks counted by when they
// happened.
#include "ui/toolkit/click_count.h"

#include <cstddef>

namespace calvix::ui::toolkit {

std::optional<int> ClickCounter::press(const PointerButtonEvent& e, double max_seconds,
                                       float max_distance) {
    auto& last = last_[static_cast<std::size_t>(e.button)];
    if (!e.when) {
        last.reset();
        return std::nullopt;
    }
    int count = 1;
    if (last) {
        // The shortest the gap can have been: a press that waited in the
        // queue behind a slow frame is not held against the person.
        const double gap = e.when->earliest - last->latest;
        const float dx = e.x - last->x, dy = e.y - last->y;
        if (gap <= max_seconds && dx * dx + dy * dy <= max_distance * max_distance)
            count = last->count + 1;
    }
    last = Last{e.when->latest, e.x, e.y, count};
    return count;
}

}  // namespace calvix::ui::toolkit
