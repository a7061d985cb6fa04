// ui/tabs/app_tabs_services.cpp — the strips' services on the App: each
// forwards to the function of the same name.
#include "ui/app/app_macro_run_services.h"
#include "ui/tabs/app_tabs_services.h"

#include <nlohmann/json.hpp>

#include "ui/app/app_access.h"
#include "ui/app/sheet_tab_bar.h"
#include "ui/app/status_bar_rows.h"
#include "ui/macro_run/macro_run.h"

namespace calvix::ui::tabs {

// Carries out the strips' services by passing each call on with the App the object holds by
// reference, so the App must outlive it. The macro questions need only the engine, which engine_of
// takes from the App.
void AppTabsServices::sheet_tab_bar_row(toolkit::Context& context,
                                        const theme::Palette& palette) const {
    // The ui:: is needed: inside the class the plain name would find the member itself.
    ui::sheet_tab_bar_row(context, palette, app_);
}

void AppTabsServices::status_messages(toolkit::Context& context, theme::Color a, theme::Color b,
                                      const StatusRightColours& right) const {
    ui::status_messages(context, app_, a, b, right);
}

std::vector<StatusNote> AppTabsServices::status_notes() const {
    return ui::status_notes(app_);
}

bool AppTabsServices::dark() const {
    return dark_effective(app_);
}

std::optional<std::string> AppTabsServices::debugged_macro() const {
    return ui::debugged_macro(engine_of(app_));
}

std::optional<std::uint64_t> AppTabsServices::recording_steps() const {
    return ui::recording_steps(engine_of(app_));
}

void AppTabsServices::stop_macro_recording() const {
    // The temporary services object lives until this whole call ends, so nothing may keep the
    // context beyond it.
    ui::stop_macro_recording(macro_run_context(app_, AppMacroRunServices(app_)));
}

}  // namespace calvix::ui::tabs
