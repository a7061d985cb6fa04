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
class App;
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
                             App& app, const GridQuadrant& quadrant);

// `response` is the grid widget's, read right after the widget was laid out.
void interact_grid(App& app, toolkit::Context& context, GridResponse& response,
                   const GridGeometry& geometry, const model::Sheet& sheet);

void grid_popups(App& app, toolkit::Context& context);

}  // namespace calvix::ui::grid
