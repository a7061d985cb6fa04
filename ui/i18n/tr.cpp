// ui/i18n/tr.cpp — the lookup by language and the message variant.
#include "ui/i18n/tr.h"

#include <array>

#include "ui/i18n/tables.h"

namespace calvix::ui {

std::string_view tr(Language language, std::string_view text) noexcept {
    if (const TableLookup table = table_of(language))
        if (const auto hit = table(text)) return *hit;
    return strip_context(text);
}

std::string strip_command_prefix(std::string_view text) {
    const std::size_t at = text.find("`: ");
    if (at == std::string_view::npos) return std::string(text);
    return std::string(text.substr(at + 3));
}

std::string tr_message(Language language, std::string_view message) {
    constexpr std::string_view kCommandError = "command `";
    std::string working =
        message.starts_with(kCommandError) ? strip_command_prefix(message) : std::string(message);
    const std::string_view t = tr(language, working);
    // An entry that reads as the message's own shown form counts as none: the
    // message then keeps its bars and whatever precedes them.
    if (t == strip_context(working)) return working;
    return std::string(t);
}

}  // namespace calvix::ui
