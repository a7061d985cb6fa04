// ui/grid_selection/selection_hits.h — the two questions the grid's pointer
// asks every frame (is the pointer on the fill handle, is it on the border
// of the selection, where a drag moves the cells) and the row autofit
// command of a double click on a row boundary. All positions are screen
// points of the frame's grid geometry; none of these changes any state.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::ui::grid {

// Worked out once per frame from the selection's last range (the active
// cell when it has none). The clips are the panes the marks can show in: a
// part scrolled under the frozen panes lies outside every clip.
struct SelectionHitAreas {
    ScreenRect selection_rect;
    std::vector<ScreenRect> selection_clips;
    // 9 × 9 points centred on the last cell's bottom-right corner.
    ScreenRect fill_handle_rect;
    std::vector<ScreenRect> fill_handle_clips;
};

// Inclusive on every edge.
bool point_in(const ScreenRect& r, float x, float y) noexcept;

bool fill_handle_hit(const SelectionHitAreas& areas, float x, float y) noexcept;
// Within 3 points of the selection rectangle's outline, inside a clip.
bool selection_border_hit(const SelectionHitAreas& areas, float x, float y) noexcept;

// "home.autofitRowHeight": empty parameters when a whole-row range of the
// selection holds `row` (the command then works on the selection), else
// the row alone ({"rows": "5:5"}).
std::pair<std::string, nlohmann::json> autofit_row_height_command(std::span<const RangeRef> ranges,
                                                                  std::uint32_t row);

}  // namespace calvix::ui::grid
