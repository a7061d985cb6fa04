// ui/grid/view_state.h — what the grid view keeps between frames, in the
// toolkit's memory under "calvix.grid_view": the rectangles and geometry of
// the last drawn frame (for pointer handling and the horizontal scrollbar),
// the zoom gesture, the hovered cell and the copy marquee's phase.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/cell_ref.h"
#include "engine/cond_format/cond_format_style.h"
#include "engine/workbook_ptr.h"
#include "model/sheet.h"
#include "ui/grid/geometry.h"

namespace calvix::ui::toolkit {
class Context;
}

namespace calvix::ui::grid {

// A wheel or pinch zoom in progress on one sheet of one document.
struct ZoomGesture {
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    double last_time = -std::numeric_limits<double>::infinity();  // seconds
    float accumulator = 0;  // wheel notches not yet turned into steps
    bool animating = false;
    std::uint16_t target = 100;        // percent
    std::uint16_t last_applied = 100;  // percent
};

// The pointer cursor the grid asks for. The toolkit has no crosshair or
// plus cursor; the window layer shows the nearest it has.
enum class GridCursor : std::uint8_t {
    Default,
    Cell,
    Move,
    ResizeColumn,
    ResizeRow,
    Crosshair,
};

struct GridViewState {
    // The rectangle handed to the grid minus the scrollbar strip.
    std::optional<ScreenRect> grid_rect;
    // The geometry's cell area (mirrored in right-to-left sheets).
    std::optional<ScreenRect> cell_rect;
    // The last drawn frame's geometry.
    std::optional<GridGeometry> geometry;
    ZoomGesture zoom;
    std::optional<CellRef> hovered;
    // The active cell before the last move, when a move asks the scroll to
    // leave the frozen panes' rows or columns; read and cleared each frame.
    std::optional<CellRef> previous_active;
    // Where the sheet tab row placed the horizontal scrollbar.
    std::optional<ScreenRect> hscroll_rect;
    GridCursor cursor = GridCursor::Default;
    // The used range of the sheet version held here. Holding the version
    // keeps it shared, so any change to the sheet makes a new version and
    // the range is found again; finding it walks every stored cell.
    model::SheetPtr extent_sheet;
    std::optional<RangeRef> extent;
    float marquee_phase = 0;
    // The cell whose validation list was open before this frame's pointer
    // and keys ran: the list popup closes on a click elsewhere only when it
    // was already open.
    std::optional<CellRef> validation_list_before;
    // The items of the open validation list, with the workbook version,
    // sheet and cell they were read for: a list source may be a formula over
    // a long range, so it is evaluated when the list opens or the workbook
    // changes, not every frame.
    engine::WorkbookPtr list_workbook;
    std::uint64_t list_sheet = 0;
    CellRef list_cell;
    std::vector<std::string> list_items;
    // What the sheet's conditional formats worked out (rule figures, rule
    // formula values per cell), kept from frame to frame for the workbook
    // version held beside it: holding the version keeps it shared, so any
    // edit or recalculation shows another and the cache starts over. A rule
    // over a whole column is then evaluated once per cell per calculation,
    // not once per cell per frame.
    engine::WorkbookPtr cf_workbook;
    engine::CfStatsCache cf_cache;
};

// How each document window's grid was laid out in the last frame that drew
// it, kept for the whole program (in the main window's context): the
// control channel runs in the main window's frames and answers for the
// active window, whichever OS window shows it.
struct DrawnGrids {
    struct Layout {
        ScreenRect grid_rect;
        GridGeometry geometry;
    };
    std::unordered_map<std::uint64_t, Layout> by_window;  // by engine window id
};
DrawnGrids& drawn_grids(toolkit::Context& context);
// The layout engine window `window` was last drawn with; none before its
// grid was drawn.
std::optional<DrawnGrids::Layout> drawn_grid(const toolkit::Context& context, std::uint64_t window);

// The used range of `sheet`, found once per sheet version.
std::optional<RangeRef> used_range_of(GridViewState& state, const model::SheetPtr& sheet);

// The grid view's state in `context`'s memory (made on first use).
GridViewState& grid_view_state(toolkit::Context& context);

}  // namespace calvix::ui::grid
