// ui/keytips/app_keytip_services.cpp — keytip mode's services on the App:
// each forwards to the function of the same name.
#include "ui/app/app_macro_run_services.h"
#include "ui/keytips/app_keytip_services.h"

#include <nlohmann/json.hpp>

#include "ui/app/app_access.h"
#include "ui/macro_run/macro_run.h"

namespace calvix::ui::keytips {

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

}  // namespace calvix::ui::keytips
