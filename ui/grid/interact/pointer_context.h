// ui/grid/interact/pointer_context.h — PointerContext: the snapshot of one
// frame that the grid's pointer step builds before it looks at any gesture
// (the selection, the pointer and its buttons and modifiers, the hit zones
// and the marks' rectangles) and hands to the drag step and the gesture
// operations. x coordinates of hit tests are mirrored on right-to-left
// sheets; the stored pointer is mirrored too, so every test reads it as is.
#pragma once

#include <imgui.h>

#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "engine/workbook_ptr.h"
#include "ui/grid/geometry.h"
#include "ui/grid/interact/grid_response.h"
#include "ui/grid_selection/selection_hits.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model
namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

struct PointerContext {
    std::vector<RangeRef> ranges;
    CellRef active;
    CellRef anchor;
    // The last range, or the active cell as a one-cell range.
    RangeRef last_range;
    const GridResponse* response = nullptr;
    const GridGeometry* geometry = nullptr;
    const model::Sheet* sheet = nullptr;
    engine::WorkbookPtr workbook;
    std::uint64_t document = 0;
    std::uint64_t sheet_index = 0;
    toolkit::Context* context = nullptr;
    SelectionHitAreas hits;
    ScreenRect column_split_zone;
    ScreenRect row_split_zone;
    // Mirrored on right-to-left sheets, as every position below.
    std::optional<ImVec2> press_origin;
    std::optional<ImVec2> pointer;
    bool any_button_down = false;
    bool alt = false, ctrl = false, shift = false, meta = false, command = false;
    bool clicked = false;
    bool on_cells = false;
    bool on_column_header = false;
    bool on_row_header = false;
    bool on_corner = false;

    // x as the hit tests see it (mirrored back for a screen point).
    float mirror(float x) const noexcept;
};

// The hit zones of a point (already mirrored).
struct HitZones {
    bool on_cells = false;
    bool on_column_header = false;
    bool on_row_header = false;
    bool on_corner = false;
};
HitZones hit_zones(const GridGeometry& geometry, ImVec2 p) noexcept;

// The fill handle and selection rectangles of `range` this frame.
SelectionHitAreas selection_hit_areas(const GridGeometry& geometry, const model::Sheet& sheet,
                                      const RangeRef& range);

// The context of this frame; `workbook` holds the shown version.
PointerContext build_pointer_context(toolkit::Context& context, const GridResponse& response,
                                     const GridGeometry& geometry, const model::Sheet& sheet,
                                     engine::WorkbookPtr workbook, std::uint64_t document,
                                     std::uint64_t sheet_index, const std::vector<RangeRef>& ranges,
                                     CellRef active, CellRef anchor);

}  // namespace calvix::ui::grid
