// ui/app/grid_services.h — GridServices: the few operations the grid asks
// of the program beyond running commands and reading and setting the
// App's parts its GridContext holds.
//
// They are the keyboard handler's (ui/app/grid_key_services.h) and those
// of the grid's menus, gestures and drawing that belong to the App or to
// layers the grid cannot see from the App's side. This interface names
// exactly those; each call acts at once, as the function of the same name
// does. The program's implementation over the App is AppGridServices
// (ui/grid/app_grid_services.h).
#pragma once

#include "ui/app/grid_key_services.h"

namespace calvix::ui {

class GridServices : public GridKeyServices {};

}  // namespace calvix::ui
