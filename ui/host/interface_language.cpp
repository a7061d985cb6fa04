// ui/host/interface_language.cpp — language codes and the locale's choice.
#include "ui/host/interface_language.h"

#include <cstdlib>

namespace calvix::ui {

// Maps interface languages between index and two-letter code, and picks one from the locale
// variables. preferred_interface_language hands the four environment strings to
// preferred_language_from, which isolates one locale name and has parse_language_code look it up
// in kLanguageCodes. On that path an absent or unknown language ends as English, so the result is
// a valid index.
std::string_view language_code(LanguageIndex index) noexcept {
    return index < kLanguageCodes.size() ? kLanguageCodes[index] : kLanguageCodes[kEnglish];
}

std::optional<LanguageIndex> parse_language_code(std::string_view text) noexcept {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // With neither separator find_first_of gives npos and the text stays whole; "zh_Hans" becomes
    // "zh".
    text = text.substr(0, text.find_first_of("_-"));
    if (text.size() != 2) return std::nullopt;
    char code[2];
    for (int i = 0; i < 2; ++i) {
        char c = text[static_cast<std::size_t>(i)];
        // Folded by hand so that the C locale in force has no influence.
        code[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (kLanguageCodes[i] == std::string_view(code, 2)) return static_cast<LanguageIndex>(i);
    return std::nullopt;
}

LanguageIndex preferred_language_from(const char* language, const char* lc_all,
                                      const char* lc_messages, const char* lang) noexcept {
    std::string_view chosen;
    // A variable that is set but empty counts as unset and the next one is asked.
    if (language && *language) {
        chosen = language;
        chosen = chosen.substr(0, chosen.find(':'));
    } else if (lc_all && *lc_all) {
        chosen = lc_all;
    } else if (lc_messages && *lc_messages) {
        chosen = lc_messages;
    } else if (lang && *lang) {
        chosen = lang;
    }
    // "de_AT.UTF-8@euro": the code is read from before the "_" anyway; a
    // bare "de.UTF-8" needs the encoding cut off first.
    chosen = chosen.substr(0, chosen.find_first_of(".@"));
    // "C" and "POSIX" are not two letters long, so they end as English.
    return parse_language_code(chosen).value_or(kEnglish);
}

LanguageIndex preferred_interface_language() noexcept {
    return preferred_language_from(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                   std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace calvix::ui
