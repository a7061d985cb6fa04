// ui/tabs/app_tabs_services.h — AppTabsServices: the strips' services
// (ui/app/tabs_services.h) carried out on the program's App.
//
// The grid's central area makes one where it draws the strips under the
// grid and builds the TabsContext with it; it lives in this layer because
// the macro strip's questions belong to a layer above the App. Each call
// forwards to the shell's or the macro paths' function of the same name.
#pragma once

#include "ui/app/tabs_services.h"

namespace calvix::ui {
class App;
}  // namespace calvix::ui

namespace calvix::ui::tabs {

class AppTabsServices final : public TabsServices {
  public:
    explicit AppTabsServices(App& app) noexcept : app_(app) {}

    void sheet_tab_bar_row(toolkit::Context& context, const theme::Palette& palette) const override;
    void status_messages(toolkit::Context& context, theme::Color a, theme::Color b,
                         const StatusRightColours& right) const override;
    std::vector<StatusNote> status_notes() const override;
    bool dark() const override;
    std::optional<std::string> debugged_macro() const override;
    std::optional<std::uint64_t> recording_steps() const override;
    void stop_macro_recording() const override;

  private:
    App& app_;
};

}  // namespace calvix::ui::tabs
