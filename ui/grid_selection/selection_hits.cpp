// ui/grid_selection/selection_hits.cpp — the fill handle and selection
// border hit tests and the row autofit command.
#include "ui/grid_selection/selection_hits.h"

#include <nlohmann/json.hpp>

#include "core/limits.h"
#include "engine/command_families/command_ids.h"

namespace calvix::ui::grid {

namespace {

// With no clips nothing is hit, even when the point lies in the mark's own rectangle.
bool in_any(std::span<const ScreenRect> clips, float x, float y) noexcept {
    for (const ScreenRect& c : clips)
        if (point_in(c, x, y)) return true;
    return false;
}

}  // namespace

bool point_in(const ScreenRect& r, float x, float y) noexcept {
    return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1;
}

bool fill_handle_hit(const SelectionHitAreas& areas, float x, float y) noexcept {
    // Both tests are needed: the rectangle alone would also answer for a part of the handle that
    // is scrolled out of its pane.
    return point_in(areas.fill_handle_rect, x, y) && in_any(areas.fill_handle_clips, x, y);
}

bool selection_border_hit(const SelectionHitAreas& areas, float x, float y) noexcept {
    const ScreenRect& r = areas.selection_rect;
    constexpr float kReach = 3;
    if (!point_in(ScreenRect{r.x0 - kReach, r.y0 - kReach, r.x1 + kReach, r.y1 + kReach}, x, y))
        return false;
    // Takes the inside out of the grown rectangle, leaving a band around the outline. In a
    // selection narrower or lower than 6 points the shrunk rectangle turns inside out and holds no
    // point, so the whole selection counts as border.
    if (point_in(ScreenRect{r.x0 + kReach, r.y0 + kReach, r.x1 - kReach, r.y1 - kReach}, x, y))
        return false;
    return in_any(areas.selection_clips, x, y);
}

std::pair<std::string, nlohmann::json> autofit_row_height_command(std::span<const RangeRef> ranges,
                                                                  std::uint32_t row) {
    // The range must reach from the first column to the last; one that merely crosses the row
    // leads to the explicit parameter below.
    for (const RangeRef& r : ranges)
        if (r.start.col == 0 && r.end.col == kLastCol && r.start.row <= row && row <= r.end.row)
            return {engine::command_ids::kHomeAutofitRowHeight, nlohmann::json::object()};
    const RangeRef whole{CellRef{row, 0}, CellRef{row, kLastCol}};
    return {engine::command_ids::kHomeAutofitRowHeight, nlohmann::json{{"rows", whole.to_a1()}}};
}

}  // namespace calvix::ui::grid
