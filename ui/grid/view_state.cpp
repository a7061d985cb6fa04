// ui/grid/view_state.cpp — the grid view's state in the toolkit's memory.
#include "ui/grid/view_state.h"

#include <memory>

#include "model/workbook.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::grid {

std::optional<RangeRef> used_range_of(GridViewState& state, const model::SheetPtr& sheet) {
    if (!state.extent_sheet.same(sheet)) {
        state.extent_sheet = sheet;
        state.extent = sheet->used_range();
    }
    return state.extent;
}

GridViewState& grid_view_state(toolkit::Context& context) {
    // The memory keeps the state alive for the context's life; the handle
    // is the stored one, so changes need no write-back.
    return *context.memory().get_or_insert_shared<GridViewState>(
        toolkit::id_of("calvix.grid_view"), [] { return std::make_shared<GridViewState>(); });
}

namespace {

const toolkit::Id kDrawnGrids = toolkit::id_of("calvix.drawn_grids");

}  // namespace

DrawnGrids& drawn_grids(toolkit::Context& context) {
    return *context.main_context().memory().get_or_insert_shared<DrawnGrids>(
        kDrawnGrids, [] { return std::make_shared<DrawnGrids>(); });
}

std::optional<DrawnGrids::Layout> drawn_grid(const toolkit::Context& context,
                                             std::uint64_t window) {
    const auto grids =
        context.main_context().memory().get<std::shared_ptr<DrawnGrids>>(kDrawnGrids);
    if (!grids || !*grids) return std::nullopt;
    const auto it = (*grids)->by_window.find(window);
    if (it == (*grids)->by_window.end()) return std::nullopt;
    return it->second;
}

}  // namespace calvix::ui::grid
