// ui/grid/tests/app_grid.h — the program's grid services over a test's or a
// benchmark's App, for a fixture that builds the context itself
// (with_app_grid is in ui/grid/app_grid.h).
#pragma once

#include <memory>

#include "ui/app_state/app_fwd.h"
#include "ui/grid/app_grid.h"

namespace calvix::ui {

class GridServices;

// The program's services over `app`, for a fixture that builds the grid's
// context with `grid_context` whenever it needs one.
std::unique_ptr<const GridServices> make_app_grid_services(AppAccess& app);

}  // namespace calvix::ui
