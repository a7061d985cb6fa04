// core/link_target.h — check_link_target: the one check every hyperlink
// target passes before anything follows it. A place in the workbook is
// followed inside the program; only http, https and mailto links may leave
// it; control characters, network locations and other schemes are refused
// with a message.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace calvix {

struct LinkPlace {
    std::string text;  // trimmed
};
struct LinkExternal {
    std::string text;  // trimmed
};
struct LinkRefused {
    std::string message;
};
using LinkTarget = std::variant<LinkPlace, LinkExternal, LinkRefused>;

LinkTarget check_link_target(std::string_view link);

}  // namespace calvix
