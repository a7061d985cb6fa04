// ui/app_state/app_macro_run_services.h — AppMacroRunServices: the macro paths'
// services (ui/app_state/macro_run_services.h) carried out on the program's App.
//
// Callers make one at the call and build the MacroRunContext with it; each
// call forwards to the App's function of the same name.
#pragma once

#include "ui/app_state/macro_run_services.h"

namespace calvix::ui {

class AppMacroRunServices final : public MacroRunServices {
  public:
    explicit AppMacroRunServices(AppAccess& app) noexcept : app_(app) {}

    // The App keeps `done` until the command ends, and hands it a context
    // built afresh on its own services then.
    void execute_command_in_slices(const std::string& id, nlohmann::json params,
                                   SlicedDone done) const override;
    double now_ms() const override;

  private:
    AppAccess& app_;
};

}  // namespace calvix::ui
