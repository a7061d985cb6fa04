// ui/app/keytip_context.cpp — the App's parts as keytip mode takes them.
#include "ui/app/keytip_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

KeytipContext keytip_context(App& app, const KeytipServices& services) {
    return KeytipContext{app, *app.engine, app.ui_state, app, app.ribbon, services};
}

}  // namespace calvix::ui
