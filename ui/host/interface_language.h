// ui/host/interface_language.h — the interface languages by index and code,
// and the user's preferred one from the locale environment.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::ui {

// Index 0..18 into kLanguageCodes; 0 is English.
using LanguageIndex = std::uint8_t;
inline constexpr LanguageIndex kEnglish = 0;

inline constexpr std::array<std::string_view, 19> kLanguageCodes = {
    "en", "es", "el", "zh", "ja", "ko", "ru", "pt", "de", "cs",
    "fr", "sr", "tr", "pl", "it", "uk", "vi", "nl", "ro"};

// The two-letter code of an index ("en" for one out of range).
std::string_view language_code(LanguageIndex index) noexcept;

// Trims white space, cuts before the first "_" or "-", lower-cases ASCII and
// looks the code up: "pt-BR", "zh_Hans" and " DE " are recognised, "eng" and
// "" are not.
std::optional<LanguageIndex> parse_language_code(std::string_view text) noexcept;

// The language of a locale list as the environment gives it: the first entry
// of LANGUAGE (colon-separated), else LC_ALL, LC_MESSAGES, LANG — the first
// that is set and not empty decides; English when it is not recognised.
LanguageIndex preferred_language_from(const char* language, const char* lc_all,
                                      const char* lc_messages, const char* lang) noexcept;
// The same on the process's environment.
LanguageIndex preferred_interface_language() noexcept;

}  // namespace calvix::ui
