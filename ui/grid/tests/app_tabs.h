// ui/grid/tests/app_tabs.h — the program's tabs services over a test's or a
// benchmark's App, for a fixture that builds the context itself
// (with_app_tabs is in ui/grid/app_tabs.h).
#pragma once

#include <memory>

#include "ui/app_state/app_fwd.h"
#include "ui/grid/app_tabs.h"

namespace calvix::ui {

class TabsServices;

// The program's services over `app`, for a fixture that builds the strips'
// context with `tabs_context` whenever it needs one.
std::unique_ptr<const TabsServices> make_app_tabs_services(AppAccess& app);

}  // namespace calvix::ui
