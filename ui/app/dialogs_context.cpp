// ui/app/dialogs_context.cpp — the App's parts as the dialogs take them.
#include "ui/app/dialogs_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

DialogsContext dialogs_context(App& app, const DialogServices& services) {
    return DialogsContext{app, *app.engine, app.ui_state, app, app.hooks, services};
}

}  // namespace calvix::ui
