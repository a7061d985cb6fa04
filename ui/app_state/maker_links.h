// ui/app_state/maker_links.h — the maker's web pages as the build names them
// (empty by default), and the one way the interface opens them: only an
// https address reaches the host's open-link hook.
#pragma once

#include <string_view>

namespace calvix::ui {

class AppAccess;

std::string_view maker_website() noexcept;
std::string_view maker_free_tools() noexcept;

// Hands `address` to the host's open-link hook when it is an https address
// and the host has a hook; anything else does nothing.
void open_maker_link(AppAccess& app, std::string_view address);

}  // namespace calvix::ui
