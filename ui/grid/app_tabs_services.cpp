// ui/grid/app_tabs_services.cpp — the strips' services
// (ui/app_state/tabs_services.h) carried out on the program's App, and the
// strips' context built with them for one call.
//
// They live in the grid's layer, whose central area draws both strips (the
// sheet tab row and the status bar) and which sits above the macro paths
// the macro strip asks; each call forwards to the row's or the macro
// paths' function of the same name. No header names the class: the grid's
// central area reaches it through `with_app_tabs`, the tests and the
// benchmarks through ui/grid/tests/app_tabs.h.
#include <memory>
#include <nlohmann/json.hpp>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/tabs_context.h"
#include "ui/app_state/tabs_services.h"
#include "ui/grid/app_tabs.h"
#include "ui/macro_run/macro_run.h"
#include "ui/sheet_tabs/sheet_tab_bar.h"
#include "ui/status_bar/status_bar_rows.h"

namespace calvix::ui {

namespace {

class AppTabsServices final : public TabsServices {
  public:
    explicit AppTabsServices(AppAccess& app) noexcept : app_(app) {}

    void sheet_tab_bar_row(toolkit::Context& context, const theme::Palette& palette) const override;
    void status_messages(toolkit::Context& context, theme::Color a, theme::Color b,
                         const StatusRightColours& right) const override;
    std::vector<StatusNote> status_notes() const override;
    bool dark() const override;
    std::optional<std::string> debugged_macro() const override;
    std::optional<std::uint64_t> recording_steps() const override;
    void stop_macro_recording() const override;

  private:
    AppAccess& app_;
};

void AppTabsServices::sheet_tab_bar_row(toolkit::Context& context,
                                        const theme::Palette& palette) const {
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
    ui::stop_macro_recording(macro_run_context(app_, AppMacroRunServices(app_)));
}

}  // namespace

// The services and the context live on the stack for the one call: made
// for every frame the strips draw, they cost no allocation.
void with_app_tabs(AppAccess& app, FunctionRef<void(const TabsContext&)> draw) {
    const AppTabsServices services(app);
    draw(tabs_context(app, services));
}

// For a fixture that keeps the strips' context over many frames.
std::unique_ptr<const TabsServices> make_app_tabs_services(AppAccess& app) {
    return std::make_unique<const AppTabsServices>(app);
}

}  // namespace calvix::ui
