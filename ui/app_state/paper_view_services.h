// ui/app_state/paper_view_services.h — PaperViewServices: the one operation the
// page layout view asks of the program beyond running commands.
//
// Opening the header and footer editor first enters the cell edit that is
// open, which is the App's own work. The program's implementation over the
// App is `AppPaperViewServices` (ui/paper_view/app_paper_view_services.h);
// its call acts at once, as the App's function of the same name does.
#pragma once

namespace calvix::ui {

class PaperViewServices {
  public:
    virtual ~PaperViewServices() = default;

    // Enters the open cell edit where it stands; false when it cannot be
    // entered (the edit stays open).
    virtual bool finish_cell_edit() const = 0;
};

}  // namespace calvix::ui
