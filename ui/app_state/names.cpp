// ui/app_state/names.cpp — File view pages and the quoting of names.
#include "ui/app_state/names.h"

#include <array>
#include <nlohmann/json.hpp>

#include "core/name_compare.h"

namespace calvix::ui {

using calvix::eq_ignore_ascii_case;

namespace {

constexpr std::array<std::string_view, 9> kPages = {
    "home", "new", "open", "info", "saveAs", "print", "export", "options", "account"};

}  // namespace

std::optional<BackstagePage> parse_backstage_page(std::string_view name) noexcept {
    for (std::size_t i = 0; i < kPages.size(); ++i)
        if (eq_ignore_ascii_case(name, kPages[i])) return static_cast<BackstagePage>(i);
    return std::nullopt;
}

std::string_view backstage_page_name(BackstagePage page) noexcept {
    const auto i = static_cast<std::size_t>(page);
    return i < kPages.size() ? kPages[i] : kPages[0];
}

std::string quote_name(std::string_view text) {
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace calvix::ui
