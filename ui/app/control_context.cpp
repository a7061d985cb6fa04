// ui/app/control_context.cpp — the App's parts as the control channel takes
// them.
#include "ui/app/control_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

ControlContext control_context(App& app, const ControlServices& services) {
    return ControlContext{app,           *app.engine,   app.ui_state,    app,          app.control,
                          app.documents, app.grid_rect, app.frame_times, app.quitting, services};
}

}  // namespace calvix::ui
