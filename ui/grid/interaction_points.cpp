// ui/grid/interaction_points.cpp — the hand-over points of the grid frame;
// see the header for why they are empty in this version.
#include "ui/grid/interaction_points.h"

#include "ui/grid/cell_editor_overlay.h"
#include "ui/grid/keyboard/grid_keys.h"

namespace calvix::ui::grid {

void paint_selection_overlay(ImDrawList&, const GridGeometry&, const model::Sheet&,
                             const engine::Selection&, const theme::Palette&, App&,
                             const GridQuadrant&) {}

void interact_grid(App& app, toolkit::Context& context, const GridGeometry& geometry,
                   const model::Sheet& sheet) {
    grid_keys(app, context, geometry, sheet);
}

void grid_popups(App& app, toolkit::Context& context) {
    cell_editor_overlay(app, context);
}

}  // namespace calvix::ui::grid
