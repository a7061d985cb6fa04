// ui/control/app_control_services.cpp — the control channel's services
// (ui/app_state/control_services.h) carried out on the program's App, and the
// channel's context built with them for one call.
//
// They live in the channel's layer because pressing OK in a dialog belongs
// to the dialogs' layer above the App; each call forwards to the App's or
// the dialogs' function of the same name. No header names the class: the
// installer (control_poll.cpp), the tests and the benchmarks reach it
// through `with_app_control` alone.
#include <nlohmann/json.hpp>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/control_services.h"
#include "ui/app_state/dialogs_context.h"
#include "ui/app_state/main_panels.h"
#include "ui/app_state/path_pick.h"
#include "ui/control/app_control.h"
#include "ui/dialogs/app_dialogs.h"
#include "ui/dialogs/confirm.h"
#include "ui/status_bar/status_bar_rows.h"

namespace calvix::ui {

namespace {

class AppControlServices final : public ControlServices {
  public:
    explicit AppControlServices(AppAccess& app) noexcept : app_(app) {}

    void execute_command_in_slices(
        const std::string& id, nlohmann::json params,
        std::function<void(const ControlContext&, CommandOutcome)> done) const override;
    bool command_in_slices() const override;
    bool picker_waiting() const override;
    void sync_window_state() const override;
    void after_open(const std::optional<std::string>& path,
                    const nlohmann::json& result) const override;
    void drain_ui_requests() const override;
    void begin_cell_edit(std::optional<std::string> text) const override;
    bool finish_cell_edit(std::int64_t dr, std::int64_t dc) const override;
    calvix::Expected<nlohmann::json, std::string> confirm_dialog() const override;
    calvix::Expected<void, std::string> close_macro_editor() const override;
    std::vector<StatusNote> status_notes() const override;

  private:
    AppAccess& app_;
};

// The run ends in a later frame, whose context is made afresh for `done`.
void AppControlServices::execute_command_in_slices(
    const std::string& id, nlohmann::json params,
    std::function<void(const ControlContext&, CommandOutcome)> done) const {
    ui::execute_command_in_slices(
        app_, id, std::move(params), [&app = app_, done = std::move(done)](CommandOutcome result) {
            with_app_control(
                app, [&](const ControlContext& control) { done(control, std::move(result)); });
        });
}

bool AppControlServices::command_in_slices() const {
    return ui::command_in_slices(app_);
}

bool AppControlServices::picker_waiting() const {
    return ui::picker_waiting(app_);
}

void AppControlServices::sync_window_state() const {
    ui::sync_window_state(app_);
}

void AppControlServices::after_open(const std::optional<std::string>& path,
                                    const nlohmann::json& result) const {
    ui::after_open(app_, path, result);
}

void AppControlServices::drain_ui_requests() const {
    ui::drain_ui_requests(app_);
}

void AppControlServices::begin_cell_edit(std::optional<std::string> text) const {
    ui::begin_cell_edit(app_, std::move(text), false);
}

bool AppControlServices::finish_cell_edit(std::int64_t dr, std::int64_t dc) const {
    return ui::finish_cell_edit(app_, dr, dc, false, false);
}

calvix::Expected<nlohmann::json, std::string> AppControlServices::confirm_dialog() const {
    calvix::Expected<nlohmann::json, std::string> outcome;
    with_app_dialogs(
        app_, [&](const DialogsContext& host) { outcome = dialogs::confirm_open_dialog(host); });
    return outcome;
}

calvix::Expected<void, std::string> AppControlServices::close_macro_editor() const {
    // Without the editor's layer there is no editor to close.
    const MacroEditorHooks& hooks = macro_editor_hooks_of(app_);
    if (!hooks.close_for_agent) return {};
    return hooks.close_for_agent(app_);
}

std::vector<StatusNote> AppControlServices::status_notes() const {
    return ui::status_notes(app_);
}

}  // namespace

// The services and the context live on the stack for the one call: made
// for every frame the channel serves, they cost no allocation.
void with_app_control(AppAccess& app, FunctionRef<void(const ControlContext&)> serve) {
    const AppControlServices services(app);
    serve(control_context(app, services));
}

}  // namespace calvix::ui
