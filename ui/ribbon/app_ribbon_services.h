// ui/ribbon/app_ribbon_services.h — AppRibbonServices: the ribbon's
// services (ui/app/ribbon_services.h) carried out on the program's App.
//
// The ribbon's installed panels make one for the frame they draw and build
// the RibbonContext with it; it lives in the ribbon's layer because Run
// Macro and the header and footer editor belong to layers above the App.
// Each call forwards to the App's, the macro paths' or the paper view's
// function of the same name.
#pragma once

#include "ui/app/ribbon_services.h"

namespace calvix::ui {

class AppRibbonServices final : public RibbonServices {
  public:
    explicit AppRibbonServices(App& app) noexcept : app_(app) {}

    void copy_to_clipboard(toolkit::Context& context, const std::string& id) const override;
    void paste() const override;
    void clear_format_painter() const override;
    void run_macro(std::string_view name) const override;
    void stop_macro_recording() const override;
    bool record_relative() const override;
    void set_record_relative(bool relative) const override;
    std::span<const std::string> recent_macros() const override;
    CommandOutcome print() const override;
    void cancel_header_footer_editor(toolkit::Context& context) const override;
    void switch_header_footer(toolkit::Context& context, bool footer) const override;
    void set_header_footer_option(toolkit::Context& context, std::string_view key,
                                  bool value) const override;
    void show_task_pane(std::optional<std::string> name) const override;
    void clear_object_selection() const override;
    const std::optional<toolkit::Rect>& grid_rect() const override;
    const model::Table* table_at_active_cell() const override;
    void open_maker_link(std::string_view address) const override;
    std::vector<std::string> contextual_tabs() const override;
    void tab_row(toolkit::Context& context, const RibbonTabColours& colours,
                 bool collapsed_at_start,
                 std::vector<std::pair<std::string, Response>>* drawn) const override;
    void tab_body(toolkit::Context& context) const override;

  private:
    App& app_;
};

}  // namespace calvix::ui
