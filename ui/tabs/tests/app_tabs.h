// ui/tabs/tests/app_tabs.h — the strips' context over a test's or a
// benchmark's App, with the program's services on it
// (ui/tabs/app_tabs_services.cpp; the grid's central area declares it for
// itself).
#pragma once

#include <memory>

#include "core/function_ref.h"
#include "ui/app/app_fwd.h"

namespace calvix::ui {

struct TabsContext;
class TabsServices;

// Calls `draw` with the context of `app` and its services.
void with_app_tabs(App& app, FunctionRef<void(const TabsContext&)> draw);

// The program's services over `app`, for a fixture that builds the strips'
// context with `tabs_context` whenever it needs one.
std::unique_ptr<const TabsServices> make_app_tabs_services(App& app);

}  // namespace calvix::ui
