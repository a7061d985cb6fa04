// ui/formula_bar/app_formula_bar_services.h — AppFormulaBarServices: the
// formula bar's services (ui/app_state/formula_bar_services.h) carried out on the
// program's App.
//
// The formula bar and the grid's in-cell editor make one where they draw
// the cell edit field and build the FormulaBarContext with it; it lives
// beside the App because each operation is the App's own. Each call
// forwards to the App's function of the same name.
#pragma once

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/formula_bar_services.h"

namespace calvix::ui {

class AppFormulaBarServices final : public FormulaBarServices {
  public:
    explicit AppFormulaBarServices(AppAccess& app) noexcept : app_(app) {}

    bool finish_cell_edit(std::int64_t dr, std::int64_t dc, bool array, bool fill) const override;
    void cancel_cell_edit() const override;

  private:
    AppAccess& app_;
};

}  // namespace calvix::ui
