// ui/app/pane_context.cpp — the App's parts as the side panes take them.
#include "ui/app/pane_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

PaneContext pane_context(App& app) {
    return PaneContext{app, *app.engine, app.ui_state, app, app.panes};
}

}  // namespace calvix::ui
