// ui/grid/interaction_points.h — the points at which the grid frame hands
// over to the grid interaction: the selection overlay after each
// quadrant's cells, the pointer input, and the grid's editors and popups.
#pragma once

#include <imgui.h>

#include "engine/selection.h"
#include "ui/grid/geometry.h"
#include "ui/grid/interact/grid_response.h"

namespace calvix::model {
struct Sheet;
}

namespace calvix::ui {
struct GridContext;
namespace toolkit {
class Context;
}
namespace theme {
struct Palette;
}
}  // namespace calvix::ui

namespace calvix::ui::grid {

void paint_selection_overlay(ImDrawList& painter, toolkit::Context& context,
                             const GridGeometry& geometry, const model::Sheet& sheet,
                             const engine::Selection& selection, const theme::Palette& palette,
                             const GridContext& grid, const GridQuadrant& quadrant);

// `response` is the grid widget's, read right after the widget was laid out.
void interact_grid(const GridContext& grid, toolkit::Context& context, GridResponse& response,
                   const GridGeometry& geometry, const model::Sheet& sheet);

void grid_popups(const GridContext& grid, toolkit::Context& context);

}  // namespace calvix::ui::grid
