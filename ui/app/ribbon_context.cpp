// ui/app/ribbon_context.cpp — the App's parts as the ribbon takes them.
#include "ui/app/ribbon_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

RibbonContext ribbon_context(App& app, const RibbonServices& services) {
    return RibbonContext{app, *app.engine, app.ui_state, app, app.ribbon, services};
}

}  // namespace calvix::ui
