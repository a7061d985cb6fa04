// ui/app/names.h — the interface's small name tables: language codes and
// File view pages, and the quoting of a name inside an error message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/app/window_state.h"

namespace calvix::ui {

inline constexpr std::uint8_t kLanguageCount = 19;
inline constexpr std::uint8_t kSpanish = 1;
inline constexpr std::uint8_t kJapanese = 4;

// The two-letter code of a language index ("en" for an index out of range).
std::string_view language_code(std::uint8_t index) noexcept;
// The index of a two-letter code (ASCII case ignored), or none.
std::optional<std::uint8_t> parse_language_code(std::string_view code) noexcept;
// The codes as the unknown-language message lists them, each quoted,
// joined with ", ".
std::string language_code_list();

// The File view page of a name (ASCII case ignored), or none.
std::optional<BackstagePage> parse_backstage_page(std::string_view name) noexcept;
std::string_view backstage_page_name(BackstagePage page) noexcept;

// `text` in double quotes with backslash escapes for quotes, backslashes
// and control characters.
std::string quote_name(std::string_view text);

}  // namespace calvix::ui
