// ui/app/tabs_context.cpp — the App's parts as the strips under the grid
// take them.
#include "ui/app/tabs_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

TabsContext tabs_context(App& app, const TabsServices& services) {
    return TabsContext{app, *app.engine, app.ui_state, app, services};
}

}  // namespace calvix::ui
