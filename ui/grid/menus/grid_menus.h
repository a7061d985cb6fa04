// ui/grid/menus/grid_menus.h — the grid's context menus as popups: the cell
// menu, the row and column heading menus and the fill-handle menu. The
// pointer only writes a request into the App; each frame the grid view
// calls these, which draw the popup while the request is set, run a
// clicked entry and clear the request when the menu closes (an entry
// chosen, Escape, focus lost, a press outside after the opening frame).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/grid/menus/menu_items.h"

namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

void show_header_menu(const GridContext& grid, toolkit::Context& context);
void show_cell_menu(const GridContext& grid, toolkit::Context& context);
void show_fill_menu(const GridContext& grid, toolkit::Context& context);
// The object menu of a sheet object ("object_context").
void show_object_menu(const GridContext& grid, toolkit::Context& context);
// Runs an object menu entry for the object of `kind` with `id`.
void run_object_menu_item(const GridContext& grid, std::string_view item, const std::string& kind,
                          std::uint32_t id);

// What the menus read of the engine's copy mark for the active document.
std::optional<CopyMark> active_copy_mark(const GridContext& grid);

// Runs a clicked entry of the cell or heading menus by its id.
void run_menu_item(const GridContext& grid, toolkit::Context& context, std::string_view id);
// Runs a fill-handle menu choice (a fill mode or "ui:series").
void run_fill_choice(const GridContext& grid, std::string_view id, const RangeRef& source,
                     const RangeRef& target);

// Whether the cell menu offers Show Details at the active cell: on the data
// cells of the first pivot whose report holds it when that pivot allows it
// (every cell of it when its data cells cannot be computed), asked through
// the App's cache of the pivot's data cells.
bool offers_show_details(const GridContext& grid);

// True for a number cell without a formula whose format is a date format.
bool source_is_date(const GridContext& grid, CellRef cell);

}  // namespace calvix::ui::grid
