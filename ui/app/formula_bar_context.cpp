// ui/app/formula_bar_context.cpp — the App's parts as the formula bar's
// widgets take them.
#include "ui/app/formula_bar_context.h"

#include "ui/app/app.h"

namespace calvix::ui {

FormulaBarContext formula_bar_context(App& app, const FormulaBarServices& services) {
    return FormulaBarContext{app, *app.engine, app.ui_state, app, app.name_index, services};
}

}  // namespace calvix::ui
