// ui/backstage/app_backstage_services.cpp — the File view's services on the
// App: each forwards to the function of the same name.
#include "ui/backstage/app_backstage_services.h"

#include <nlohmann/json.hpp>

#include "ui/app_state/app_access.h"
#include "ui/app_state/maker_links.h"
#include "ui/app_state/path_pick.h"
#include "ui/app_state/typed_path.h"

namespace calvix::ui {

// The ui:: prefix is needed here and in the methods below: inside the class the plain name finds
// the member first, which hides the free function of the same name.
bool AppBackstageServices::finish_cell_edit() const {
    return ui::finish_cell_edit(app_, 0, 0, false, false);
}

void AppBackstageServices::open_file(const std::string& path) const {
    ui::open_file(app_, path);
}

// params arrives by value and is moved on, so a caller that passes a temporary pays for no copy of
// the JSON. The outcome goes back to the page unchanged.
CommandOutcome AppBackstageServices::submit_print_job(nlohmann::json params) const {
    return ui::submit_print_job(app_, std::move(params));
}

// Const like the others: app_ is a reference, so a const method can still change the App behind
// it.
void AppBackstageServices::ask_for_path(nlohmann::json request,
                                        const std::string& suggested) const {
    ui::ask_for_path(app_, std::move(request), suggested);
}

bool AppBackstageServices::offer_typed_path(nlohmann::json request) const {
    return ui::offer_typed_path(app_, std::move(request));
}

bool AppBackstageServices::export_to_path(const std::string& command,
                                          const std::string& path) const {
    return ui::export_to_path(app_, command, path);
}

void AppBackstageServices::open_maker_link(std::string_view address) const {
    ui::open_maker_link(app_, address);
}

}  // namespace calvix::ui
