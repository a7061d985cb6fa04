// ui/app_state/maker_links.cpp — the build's addresses of the maker's pages.
#include "ui/app_state/maker_links.h"

#include <string>

#include "ui/app_state/app_access.h"
#include "ui/host/host_hooks.h"

#ifndef CALVIX_MAKER_WEBSITE
#define CALVIX_MAKER_WEBSITE ""
#endif
#ifndef CALVIX_MAKER_FREE_TOOLS
#define CALVIX_MAKER_FREE_TOOLS ""
#endif

namespace calvix::ui {

std::string_view maker_website() noexcept {
    return CALVIX_MAKER_WEBSITE;
}

std::string_view maker_free_tools() noexcept {
    return CALVIX_MAKER_FREE_TOOLS;
}

void open_maker_link(AppAccess& app, std::string_view address) {
    if (!address.starts_with("https://") || address.size() <= 8 || !hooks_of(app).open_link) return;
    hooks_of(app).open_link(std::string(address));
}

}  // namespace calvix::ui
