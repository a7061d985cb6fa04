// ui/host/link_opener.h — handing a link to the desktop: only what
// check_link_target calls external (http, https, mailto) is opened, with
// xdg-open; anything else is refused and logged.
#pragma once

#include <string>
#include <string_view>

namespace calvix::ui {

// Opens an external link with xdg-open without waiting for it; logs a
// refusal or a failed start as a warning (target "Tessary").
void open_link(std::string_view link);

// The warning logged for a link that is not opened.
std::string refused_link_message(std::string_view link);

}  // namespace calvix::ui
