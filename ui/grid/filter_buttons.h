// ui/grid/filter_buttons.h — the drop-down buttons of filter header cells
// (the first row of the sheet's AutoFilter range, and the header row of a
// table that shows its filter buttons), and the floating header a table
// shows in the column headings once its own header row has scrolled away
// while its body is still on screen: where they lie, whether a point hits
// one, and how a button is painted.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
struct Table;
}  // namespace calvix::model

namespace calvix::ui::grid {

// One column of a floating table header.
struct FloatingHeaderCell {
    std::string name;                                // the table column's name
    float left = 0, top = 0, right = 0, bottom = 0;  // its part of the heading band
    bool has_button = false;
    ScreenRect button;  // meaningful with has_button
    std::uint32_t column = 0;
    std::uint32_t header_row = 0;
    bool filtered = false;
};

// The button of a header cell, square, in the cell's bottom-right corner; a
// rectangle of zero size when the cell has no filter button.
ScreenRect filter_button_rect(const GridGeometry& geometry, const model::Sheet& sheet,
                              std::uint32_t row, std::uint32_t col) noexcept;

// Whether the point lies on the filter button of the cell under it.
bool filter_button_hit(const model::Sheet& sheet, const GridGeometry& geometry, float x,
                       float y) noexcept;

// A rounded light square with the drop-down mark (the filter mark when the
// column is filtered).
void paint_filter_button(ImDrawList& painter, const ScreenRect& rect, bool filtered);

// The table holding the cell whose header row has scrolled up out of view
// while its body still shows, or none.
const model::Table* table_with_hidden_header(const GridGeometry& geometry,
                                             const model::Sheet& sheet, std::uint32_t row,
                                             std::uint32_t col) noexcept;

// That table's shown columns as heading-band cells, in column order; empty
// when there is no such table.
std::vector<FloatingHeaderCell> floating_table_header(const GridGeometry& geometry,
                                                      const model::Sheet& sheet, std::uint32_t row,
                                                      std::uint32_t col);

// The filter buttons of the header cells among the rows and columns given:
// the AutoFilter's (filtered where its criteria say), then the tables'.
void paint_header_filter_buttons(ImDrawList& painter, const GridGeometry& geometry,
                                 const model::Sheet& sheet, std::uint32_t first_row,
                                 std::uint32_t last_row, std::uint32_t first_col,
                                 std::uint32_t last_col);

}  // namespace calvix::ui::grid
