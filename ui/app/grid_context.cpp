// ui/app/grid_context.cpp — the App's parts as the grid takes them.
#include "ui/app/grid_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

GridContext grid_context(App& app, const GridServices& services) {
    return GridContext{app,         *app.engine, app.ui_state,  app,     app.documents,
                       app.editors, app.panes,   app.grid_rect, services};
}

}  // namespace calvix::ui
