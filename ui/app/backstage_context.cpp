// ui/app/backstage_context.cpp — the App's parts as the File view takes
// them.
#include "ui/app/backstage_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

BackstageContext backstage_context(App& app, const BackstageServices& services) {
    return BackstageContext{app, *app.engine, app.ui_state, app, app.panes, app.hooks, services};
}

}  // namespace calvix::ui
