// ui/paper_view/app_paper_view_services.cpp — the page layout view's
// services on the App: each forwards to the function of the same name.
#include "ui/paper_view/app_paper_view_services.h"

#include "ui/app_state/app_access.h"

namespace calvix::ui {

bool AppPaperViewServices::finish_cell_edit() const {
    return ui::finish_cell_edit(app_, 0, 0, false, false);
}

}  // namespace calvix::ui
