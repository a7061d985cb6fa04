// ui/app_state/names.h — the interface's small name tables: the File view pages,
// and the quoting of a name inside an error message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/app_state/window_state.h"
#include "ui/i18n/language.h"

namespace calvix::ui {

inline constexpr LanguageIndex kSpanish = 1;
inline constexpr LanguageIndex kJapanese = 4;

// The File view page of a name (ASCII case ignored), or none.
std::optional<BackstagePage> parse_backstage_page(std::string_view name) noexcept;
std::string_view backstage_page_name(BackstagePage page) noexcept;

// `text` in double quotes with backslash escapes for quotes, backslashes
// and control characters.
std::string quote_name(std::string_view text);

}  // namespace calvix::ui
