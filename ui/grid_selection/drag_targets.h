// ui/grid_selection/drag_targets.h — the arithmetic of the grid's drags,
// apart from the toolkit and the App: where a fill or a cell move lands,
// the size texts a resize shows, which columns or rows a resize sends, how
// a heading click changes the selected ranges, and the edge scroll step.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/cell_ref.h"
#include "ui/grid_cell/cell_painter.h"

namespace calvix::ui::grid {

// The target of a fill handle dragged to (row, col): the source extended
// down, up, right or left (never diagonally; equal overshoot goes along
// the column); the source itself while the pointer is inside it.
RangeRef fill_target(const RangeRef& source, std::uint32_t row, std::uint32_t col) noexcept;

// Where the source's top-left cell goes when the cell `grab` is dragged to
// (row, col), kept on the grid.
CellRef move_target(const RangeRef& source, CellRef grab, std::uint32_t row,
                    std::uint32_t col) noexcept;

// "Width: 8.43 (64 pixels)" for a width in sheet pixels.
std::string column_width_toast(float width);
// "Height: 15.00 (20 pixels)" for a height in sheet pixels.
std::string row_height_toast(float height);
// Rounded to the nearest whole pixel, halves away from zero.
std::int64_t whole_pixels(float size) noexcept;

// The columns a border drag on `col` resizes: every whole-column range of
// the selection when one of them holds `col` ("B:D,F:F"), else "C:C".
std::string resized_columns(std::span<const RangeRef> ranges, std::uint32_t col);
// The rows twin ("3:5,9:9", else "7:7").
std::string resized_rows(std::span<const RangeRef> ranges, std::uint32_t row);

// Whether a whole-column (whole-row) range of the selection holds `col` (`row`).
bool in_whole_columns(std::span<const RangeRef> ranges, std::uint32_t col) noexcept;
bool in_whole_rows(std::span<const RangeRef> ranges, std::uint32_t row) noexcept;

// The range texts after a heading press selects `range`: [t] alone; with
// `add`, `t` toggled out of several ranges, or appended when absent.
std::vector<std::string> header_selection(std::span<const RangeRef> ranges, const RangeRef& range,
                                          bool add);

// The texts joined with commas, as "selection.set" and the resize commands
// take several ranges.
std::string joined(const std::vector<std::string>& parts);

// The edge-scroll step (sheet pixels) for a pointer at (x, y) near the cell
// area's edges: 30 sideways within 12 points of the leading or 24 of the
// trailing edge, 20 up or down likewise.
std::pair<float, float> edge_scroll_step(const ScreenRect& cells, float x, float y) noexcept;

// "view.freezePanes"'s cell for a split of `cols` columns and `rows` rows
// (C4 for 2 and 3, A1 for none).
std::string freeze_cell(std::uint32_t cols, std::uint32_t rows);

}  // namespace calvix::ui::grid
