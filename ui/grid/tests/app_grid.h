// ui/grid/tests/app_grid.h — the grid's context over a test's or a
// benchmark's App, with the program's services on it
// (ui/grid/app_grid_services.cpp; the installer declares it for itself).
#pragma once

#include <memory>

#include "core/function_ref.h"
#include "ui/app/app_fwd.h"

namespace calvix::ui {

struct GridContext;
class GridServices;

// Calls `draw` with the context of `app` and its services.
void with_app_grid(App& app, FunctionRef<void(const GridContext&)> draw);

// The program's services over `app`, for a fixture that builds the grid's
// context with `grid_context` whenever it needs one.
std::unique_ptr<const GridServices> make_app_grid_services(App& app);

}  // namespace calvix::ui
