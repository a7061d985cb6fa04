// ui/grid/interact/grid_interact.h — grid_interact: the grid's pointer step,
// run once per frame after the sheet is drawn. It turns the grid widget's
// clicks, double clicks, secondary clicks and drags into commands and into
// requests for the grid's popups, in a fixed order of hit zones; between
// frames it keeps only the gesture in the App.
#pragma once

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

struct GridGeometry;
struct GridResponse;

void grid_interact(const GridContext& grid, toolkit::Context& context, GridResponse& response,
                   const GridGeometry& geometry, const model::Sheet& sheet);

}  // namespace calvix::ui::grid
