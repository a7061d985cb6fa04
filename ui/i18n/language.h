// ui/i18n/language.h — the 19 interface languages: their codes and native
// names, the parsing of codes from settings and commands, the default taken
// from the system's locale and the list of valid codes that messages quote.
//
// A `Language` is one byte that can only hold one of the 19 values: every
// language from outside (ui.json, "app.language.set", the environment)
// comes in through `parse_language_code`, and a raw index through
// `language_from_index`, which maps anything out of range to English.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::ui {

class Language {
  public:
    enum Value : std::uint8_t {
        English,
        Spanish,
        Greek,
        ChineseSimplified,
        Japanese,
        Korean,
        Russian,
        PortugueseBrazil,
        German,
        Czech,
        French,
        Serbian,
        Turkish,
        Polish,
        Italian,
        Ukrainian,
        Vietnamese,
        Dutch,
        Romanian,
    };
    static constexpr std::size_t COUNT = 19;
    // The order in which languages are listed to the user: by index, but
    // Turkish (12) last.
    static const std::array<Language, COUNT> ALL;

    constexpr Language() noexcept = default;
    constexpr Language(Value value) noexcept : value_(value) {}
    constexpr operator Value() const noexcept { return value_; }
    constexpr std::uint8_t index() const noexcept { return value_; }

    // The two lower-case letters of ui.json and "app.language.set".
    std::string_view code() const noexcept;
    // The name in the language's own script, as language selectors show it.
    std::string_view native_name() const noexcept;

  private:
    Value value_ = English;
};
static_assert(sizeof(Language) == 1);

inline constexpr std::array<Language, Language::COUNT> Language::ALL = {
    Language::English,  Language::Spanish,  Language::Greek,     Language::ChineseSimplified,
    Language::Japanese, Language::Korean,   Language::Russian,   Language::PortugueseBrazil,
    Language::German,   Language::Czech,    Language::French,    Language::Serbian,
    Language::Polish,   Language::Italian,  Language::Ukrainian, Language::Vietnamese,
    Language::Dutch,    Language::Romanian, Language::Turkish};

// The interface language as the settings and the App state keep it: the
// index of a `Language`.
using LanguageIndex = std::uint8_t;
inline constexpr LanguageIndex kEnglish = Language::English;

// The language of an index; English for one out of range.
constexpr Language language_from_index(std::uint8_t index) noexcept {
    return index < Language::COUNT ? Language(static_cast<Language::Value>(index))
                                   : Language(Language::English);
}

// Trims white space, keeps what precedes the first "_" or "-", lower-cases
// ASCII letters and matches the two-letter codes: "pt-BR", "zh-Hant-TW" and
// " DE " are recognised; "eng", "-x", "" and blanks are not.
std::optional<Language> parse_language_code(std::string_view text) noexcept;

// The language of the environment's locale: the first entry of LANGUAGE
// (colon-separated), else the first of LC_ALL, LC_MESSAGES, LANG that is set
// and not empty. Only that entry counts; English when it is "C", "POSIX",
// absent or not one of the 19.
Language system_language_from(const char* language, const char* lc_all, const char* lc_messages,
                              const char* lang) noexcept;
// The same on the process's environment; called once at start-up.
Language system_language() noexcept;

// The 19 codes in the order of `Language::ALL`, each between double quotes,
// joined with `separator`: 112 bytes with ", ", 94 with "|".
std::string language_code_list(std::string_view separator);

}  // namespace calvix::ui
