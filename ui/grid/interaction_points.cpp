// ui/grid/interaction_points.cpp — the hand-over points of the grid frame;
// see the header for why they are empty in this version.
#include "ui/grid/interaction_points.h"

namespace calvix::ui::grid {

void paint_selection_overlay(ImDrawList&, const GridGeometry&, const model::Sheet&,
                             const engine::Selection&, const theme::Palette&, App&,
                             const GridQuadrant&) {}

void interact_grid(App&, toolkit::Context&, const GridGeometry&, const model::Sheet&) {}

void grid_popups(App&, toolkit::Context&) {}

}  // namespace calvix::ui::grid
