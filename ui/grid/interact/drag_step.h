// ui/grid/interact/drag_step.h — the step every pointer drag on the grid
// passes through each dragged frame, the heading border hit tests, the
// live resize of columns and rows by their borders (one command a frame,
// its undo entries folded into one per drag) and the edge scroll.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}
namespace calvix::ui {
struct GridContext;
}

namespace calvix::ui::grid {

struct PointerContext;

// A heading border within reach: the column whose right edge (the row
// whose bottom edge) was hit, and that edge's screen position.
struct HeaderBorder {
    std::uint32_t index = 0;
    float edge = 0;
    friend bool operator==(const HeaderBorder&, const HeaderBorder&) = default;
};

// Within 4 points of a column's right edge; the column left of a border,
// or the zero-width column just before the one under a pointer right of it.
std::optional<HeaderBorder> column_border_at(const GridGeometry& geometry,
                                             const model::Sheet& sheet, float x);
// The rows twin, within 3 points.
std::optional<HeaderBorder> row_border_at(const GridGeometry& geometry, const model::Sheet& sheet,
                                          float y);

// Advances the gesture in progress while the grid is dragged with a known
// pointer position.
void drag_step(const GridContext& grid, const PointerContext& context);

// Folds the newest undo entry of the active document into the one before
// when both carry the same label.
void coalesce_drag_undo(const GridContext& grid);

// The double click on a heading border: unhides a column (row) without
// size, else fits it; true when a border was hit.
bool header_border_double_click(const GridContext& grid, const PointerContext& context);

// The press on a column (row) border starts a resize.
bool start_column_resize(const GridContext& grid, const PointerContext& context, float x);
bool start_row_resize(const GridContext& grid, const PointerContext& context, float y);

}  // namespace calvix::ui::grid
