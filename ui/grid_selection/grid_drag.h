// ui/grid_selection/grid_drag.h — GridDrag: the pointer gesture in progress
// on the grid, one kind at a time, and the requests the pointer leaves for
// the grid's popups (context menus, the fill menu, the autofilter dropdown)
// and for later presses (the last click). The App keeps them in its
// per-window state, so a menu left open in one window is not shown in
// another; a press sets a gesture, every dragged frame advances it and the
// release runs its command and resets it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/cell_ref.h"

namespace calvix::ui::grid {

// The tags of the gesture kinds.
enum class GridDragKind : std::uint8_t {
    None = 0,
    SelectCells = 1,
    SelectRows = 2,
    SelectColumns = 3,
    MoveColumns = 4,
    ResizeColumn = 5,
    ResizeRow = 6,
    FillHandle = 7,
    FreezeSplit = 8,
    MoveCells = 9,
    MoveObject = 10,
};

struct SelectCellsDrag {};
struct SelectRowsDrag {
    std::uint32_t anchor_row = 0;
};
struct SelectColumnsDrag {
    std::uint32_t anchor_col = 0;
};
struct MoveColumnsDrag {
    // Whole columns (rows 0 to the last row).
    RangeRef source;
    // The insertion point lies outside the source.
    bool moved = false;
    // The column in front of which the columns go.
    std::uint32_t before = 0;
};
struct ResizeColumnDrag {
    std::uint32_t col = 0;
    float press_x = 0;
    float start_width = 0;  // sheet pixels
};
struct ResizeRowDrag {
    std::uint32_t row = 0;
    float press_y = 0;
    float start_height = 0;  // sheet pixels
};
struct FillHandleDrag {
    // Started with the secondary button held: the release opens the menu.
    bool secondary = false;
    bool has_target = false;
    RangeRef target;
};
struct FreezeSplitDrag {
    // The vertical divider (frozen columns); else the horizontal one.
    bool columns = false;
    bool has_count = false;
    std::uint32_t count = 0;
};
struct MoveCellsDrag {
    CellRef grab;
    bool has_target = false;
    // Where the source's top-left cell goes.
    CellRef target;
};

// A sheet object dragged by its body (moved) or by its bottom-right corner
// (resized), with its anchor as it was at the press, in sheet units.
struct MoveObjectDrag {
    bool resize = false;
    std::uint32_t id = 0;
    float press_x = 0, press_y = 0;
    std::uint32_t row = 0, col = 0;
    double dx = 0, dy = 0, width = 0, height = 0;
    std::string kind;  // "slicer", "chart", "image" or "shape"
};

using GridDragState =
    std::variant<std::monostate, SelectCellsDrag, SelectRowsDrag, SelectColumnsDrag,
                 MoveColumnsDrag, ResizeColumnDrag, ResizeRowDrag, FillHandleDrag, FreezeSplitDrag,
                 MoveCellsDrag, MoveObjectDrag>;

struct GridDrag {
    GridDragState state;

    GridDragKind kind() const noexcept;
    bool active() const noexcept { return state.index() != 0; }
    void reset() noexcept { state = std::monostate{}; }
};

// A screen point.
struct ScreenPoint {
    float x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The cell context menu: where it opens and the toolkit frame of opening.
struct CellMenuRequest {
    ScreenPoint at;
    std::uint64_t frame = 0;
};
// The row or column heading menu.
struct HeaderMenuRequest {
    ScreenPoint at;
    bool columns = false;
    std::uint64_t frame = 0;
};
// The fill menu after a fill handle drag with the secondary button.
struct FillMenuRequest {
    RangeRef source;
    RangeRef target;
    ScreenPoint at;
    std::uint64_t frame = 0;
};
// The autofilter dropdown of a column of a filtered range or table.
struct FilterDropdownRequest {
    std::uint32_t col = 0;
    std::uint32_t header_row = 0;
    ScreenPoint at;
    std::uint64_t frame = 0;
    // Opened by a key: the grid places it at the button's cell (`at` unset).
    bool place_at_cell = false;
};
// The object menu of a sheet object: its kind, where it opens, its id.
struct ObjectMenuRequest {
    std::string kind;
    ScreenPoint at;
    std::uint32_t id = 0;
};
// The last plain press on a cell (milliseconds since 1970 UTC).
struct LastClick {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    double time_ms = 0;
};
// The last fill a drag ran, for the Auto Fill Options tag, with what tells
// whether anything happened since: the document's edit count and undo length.
struct LastFill {
    RangeRef source;
    RangeRef target;
    std::uint64_t document = 0;
    std::uint64_t sheet = 0;
    std::uint64_t edit_count = 0;
    std::uint64_t undo_length = 0;
};

}  // namespace calvix::ui::grid
