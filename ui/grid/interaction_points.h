// ui/grid/interaction_points.h — the points at which the grid frame hands
// over to the grid interaction: the selection overlay after each
// quadrant's cells, the pointer input, and the grid's editors and popups.
// The interaction comes with a later version; until it does these draw
// nothing and take no input, so the grid is shown but not yet clicked.
#pragma once

#include <imgui.h>

#include "engine/selection.h"
#include "ui/grid/geometry.h"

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

void paint_selection_overlay(ImDrawList& painter, const GridGeometry& geometry,
                             const model::Sheet& sheet, const engine::Selection& selection,
                             const theme::Palette& palette, App& app, const GridQuadrant& quadrant);

void interact_grid(App& app, toolkit::Context& context, const GridGeometry& geometry,
                   const model::Sheet& sheet);

void grid_popups(App& app, toolkit::Context& context);

}  // namespace calvix::ui::grid
