// ui/grid/keyboard/grid_keys.h — the grid's keyboard handler, run once per
// frame by the grid's interaction step. It decides whether the grid owns the
// keyboard, then walks the frame's events in order: copy, cut and paste go
// to the clipboard code, typed text starts a cell edit, and each key press
// is offered to the keyboard map before the grid's own navigation and
// editing keys. Navigation goes straight to the engine with its errors
// dropped; everything else takes the roads of its GridKeysContext.
#pragma once

#include <cstdint>
#include <string>

#include "core/cell_ref.h"
#include "core/clock.h"
#include "ui/grid/geometry.h"

namespace calvix::model {
struct Sheet;
struct Workbook;
}  // namespace calvix::model

namespace calvix::ui {

struct GridKeysContext;
namespace toolkit {
class Context;
}

// Runs "selection.move" {dr, dc, extend, jump}, result dropped; the active
// cell is scrolled into view.
void move_selection(bool extend, bool jump, const GridKeysContext& keys, std::int64_t row_step,
                    std::int64_t col_step);
// Selects the rectangle from `anchor` to `corner` with `active` active and
// keeps `anchor` as the selection's anchor.
void select_with_anchor(const GridKeysContext& keys, CellRef anchor, CellRef active,
                        CellRef corner);
// The value shown at the cell rendered as General; empty when none shows.
std::string value_text_general(const model::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                               const model::Workbook& workbook);
// Deletes the selected chart; false when none is selected or found.
bool delete_selected_object(const GridKeysContext& keys, const model::Sheet& sheet);

// The handler. The clock gives the time Ctrl+Shift+; and Ctrl+; insert.
void grid_keys(const GridKeysContext& keys, toolkit::Context& context,
               const grid::GridGeometry& geometry, const model::Sheet& sheet,
               const Clock& clock = system_clock());

}  // namespace calvix::ui
