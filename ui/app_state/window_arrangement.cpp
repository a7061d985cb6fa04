// ui/app_state/window_arrangement.cpp — rectangles of the four window arrangements.
#include "ui/app_state/window_arrangement.h"

#include <algorithm>

namespace calvix::ui {

std::vector<TileRect> arranged_window_rects(std::string_view mode, const TileRect& area,
                                            std::size_t n) {
    std::vector<TileRect> out;
    if (n == 0) return out;
    const double count = static_cast<double>(n);
    out.reserve(n);
    if (mode == "horizontal") {
        const double h = area.height / count;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back({area.x, area.y + static_cast<double>(i) * h, area.width, h});
        return out;
    }
    if (mode == "vertical") {
        const double w = area.width / count;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back({area.x + static_cast<double>(i) * w, area.y, w, area.height});
        return out;
    }
    if (mode == "cascade") {
        // All windows keep at least half the area; past that the steps
        // shrink so that the last one still ends inside it.
        const double room_x = area.width / 2, room_y = area.height / 2;
        const double steps = count - 1;
        const double dx = steps > 0 ? std::min(kCascadeStep, room_x / steps) : 0;
        const double dy = steps > 0 ? std::min(kCascadeStep, room_y / steps) : 0;
        const double w = area.width - dx * steps, h = area.height - dy * steps;
        for (std::size_t i = 0; i < n; ++i) {
            const double at = static_cast<double>(i);
            out.push_back({area.x + at * dx, area.y + at * dy, w, h});
        }
        return out;
    }
    return tile_rects(area, n);
}

}  // namespace calvix::ui
