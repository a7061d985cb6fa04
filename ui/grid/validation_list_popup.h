// ui/grid/validation_list_popup.h — the in-cell list of a list validation:
// the button beside the active cell that opens it, and the popup from which
// an item is entered into the cell.
//
// The popup lives exactly as long as the App's `validation_list` names a
// cell; a press on the button or the drop-down key sets it, and the popup
// clears it when an item is chosen, on Escape, when the window loses the
// keyboard, or on a click elsewhere once it has been open a frame.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

// Where the list button of a cell lies: a square of the cell's height
// (clamped to 14..22 points) just right of the cell, bottom-aligned with
// it. None unless the cell's governing rule is a list with the in-cell
// drop-down, or when the cell lies under the frozen panes.
std::optional<ScreenRect> list_button_rect(const GridGeometry& geometry, const model::Sheet& sheet,
                                           std::uint32_t row, std::uint32_t col);

// The height of the popup's list for `items` items: at most 8 shown, one
// row high when there are none.
float list_popup_height(std::size_t items, float item_spacing) noexcept;

// The popup ("dv_list") for the cell in `validation_list`, on the active
// sheet. `already_open`: the list was open for the same cell when the frame
// began (only then does a click elsewhere close it).
void validation_list_popup(const GridContext& grid, toolkit::Context& context,
                           const GridGeometry& geometry, bool already_open);

}  // namespace calvix::ui::grid
