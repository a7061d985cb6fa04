// ui/app/macro_run_context.cpp — the App's parts as the macro paths take
// them.
#include "ui/app/macro_run_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

MacroRunContext macro_run_context(App& app, const MacroRunServices& services) {
    return MacroRunContext{app, *app.engine, app, app.editors, services};
}

}  // namespace calvix::ui
