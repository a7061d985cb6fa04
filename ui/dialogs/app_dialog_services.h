// ui/dialogs/app_dialog_services.h — AppDialogServices: the dialogs'
// services (ui/app/dialog_services.h) carried out on the program's App.
//
// The dialog layer's installed panels make one for the dialog they open or
// draw and build the DialogsContext with it; it lives in the dialog layer
// because the macro paths it reaches sit above the App. Each call forwards
// to the App's or the macro paths' function of the same name.
#pragma once

#include "ui/app/dialog_services.h"

namespace calvix::ui::dialogs {

class AppDialogServices final : public DialogServices {
  public:
    explicit AppDialogServices(App& app) noexcept : app_(app) {}

    double now_ms() const override;
    const std::optional<toolkit::Rect>& grid_rect() const override;
    void show_task_pane(std::optional<std::string> name) const override;
    void select_object(std::uint32_t id) const override;
    void clear_object_selection() const override;
    void open_maker_link(std::string_view address) const override;
    void open_file(const std::string& path) const override;
    void after_open(const std::optional<std::string>& path,
                    const nlohmann::json& result) const override;
    bool answer_save_changes(std::uint8_t answer, bool quit,
                             toolkit::Context& context) const override;
    void ask_for_path(nlohmann::json request, const std::string& suggested) const override;
    bool offer_typed_path(nlohmann::json request) const override;
    bool use_typed_path(const nlohmann::json& request, const std::string& path) const override;
    void set_window_dialog(std::optional<std::uint64_t> window, Dialog dialog) const override;
    void drain_ui_requests() const override;
    void begin_cell_edit(std::optional<std::string> text, bool in_formula_bar) const override;
    void draw_app_dialog(toolkit::Context& context) const override;
    CommandOutcome run_macro_command(const std::string& id, nlohmann::json params,
                                     bool trying) const override;
    void run_macro_or_script(std::string_view name, bool script) const override;
    std::optional<std::uint64_t> recording_steps() const override;
    void stop_macro_recording() const override;
    bool record_relative() const override;
    void set_record_relative(bool relative) const override;
    std::span<const std::string> recent_macros() const override;
    void ask_macro_question(MacroQuestion question) const override;

  private:
    App& app_;
};

}  // namespace calvix::ui::dialogs
