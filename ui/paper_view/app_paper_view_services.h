// ui/paper_view/app_paper_view_services.h — AppPaperViewServices: the page
// layout view's services (ui/app_state/paper_view_services.h) carried out on the
// program's App.
//
// The grid's page view and the ribbon's Header & Footer tab make one where
// they hand the view its input or an option and build the
// PaperViewContext with it; it lives beside the App because the operation
// is the App's own. Its call forwards to the App's function of the same
// name.
#pragma once

#include "ui/app_state/app_fwd.h"
#include "ui/app_state/paper_view_services.h"

namespace calvix::ui {

class AppPaperViewServices final : public PaperViewServices {
  public:
    explicit AppPaperViewServices(AppAccess& app) noexcept : app_(app) {}

    bool finish_cell_edit() const override;

  private:
    AppAccess& app_;
};

}  // namespace calvix::ui
