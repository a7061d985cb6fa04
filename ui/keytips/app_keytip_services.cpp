// ui/keytips/app_keytip_services.cpp — keytip mode's services
// (ui/app_state/keytip_services.h) carried out on the program's App, and the
// keytip context built with them for one call.
//
// They live in this layer because the macro shortcuts belong to a layer
// above the App; each call forwards to the App's or the macro paths'
// function of the same name. No header names the class: the ribbon's
// installer, the grid's services and the tests reach it through
// `with_app_keytips` alone.
#include <nlohmann/json.hpp>

#include "core/function_ref.h"
#include "ui/app_state/app_access.h"
#include "ui/app_state/app_contexts.h"
#include "ui/app_state/app_macro_run_services.h"
#include "ui/app_state/keytip_context.h"
#include "ui/app_state/keytip_services.h"
#include "ui/keytips/app_keytips.h"
#include "ui/macro_run/macro_run.h"

namespace calvix::ui {

namespace {

class AppKeytipServices final : public KeytipServices {
  public:
    explicit AppKeytipServices(AppAccess& app) noexcept : app_(app) {}

    bool finish_cell_edit() const override;
    void begin_cell_edit(std::string text) const override;
    void open_backstage(BackstagePage page) const override;
    void copy_to_clipboard(toolkit::Context& context, const std::string& id) const override;
    void paste() const override;
    bool run_macro_for_shortcut_key(std::string_view key) const override;

  private:
    AppAccess& app_;
};

bool AppKeytipServices::finish_cell_edit() const {
    return ui::finish_cell_edit(app_, 0, 0, false, false);
}

void AppKeytipServices::begin_cell_edit(std::string text) const {
    ui::begin_cell_edit(app_, std::move(text), false);
}

void AppKeytipServices::open_backstage(BackstagePage page) const {
    ui::open_backstage(app_, page);
}

void AppKeytipServices::copy_to_clipboard(toolkit::Context& context, const std::string& id) const {
    ui::copy_to_clipboard(app_, context, id);
}

void AppKeytipServices::paste() const {
    ui::paste(app_);
}

bool AppKeytipServices::run_macro_for_shortcut_key(std::string_view key) const {
    return ui::run_macro_for_shortcut_key(macro_run_context(app_, AppMacroRunServices(app_)), key);
}

}  // namespace

// The services and the context live on the stack for the one call: made
// for every keytip step and Ctrl+key shortcut, they cost no allocation.
void with_app_keytips(AppAccess& app, FunctionRef<void(const KeytipContext&)> run) {
    const AppKeytipServices services(app);
    run(keytip_context(app, services));
}

}  // namespace calvix::ui
