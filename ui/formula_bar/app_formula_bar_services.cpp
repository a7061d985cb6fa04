// ui/formula_bar/app_formula_bar_services.cpp — the formula bar's services
// on the App: each forwards to the function of the same name.
#include "ui/formula_bar/app_formula_bar_services.h"

#include "ui/app_state/app_access.h"

namespace calvix::ui {

bool AppFormulaBarServices::finish_cell_edit(std::int64_t dr, std::int64_t dc, bool array,
                                             bool fill) const {
    return ui::finish_cell_edit(app_, dr, dc, array, fill);
}

void AppFormulaBarServices::cancel_cell_edit() const {
    ui::cancel_cell_edit(app_);
}

}  // namespace calvix::ui
