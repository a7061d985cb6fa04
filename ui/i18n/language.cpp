// ui/i18n/language.cpp — language codes, native names and the locale's
// choice.
#include "ui/i18n/language.h"

#include <cstdlib>

namespace calvix::ui {

namespace {

struct LanguageRow {
    std::string_view code;
    std::string_view native_name;
};

// By index.
constexpr std::array<LanguageRow, Language::COUNT> kRows = {{
    {"en", "English"},    {"es", "Español"},    {"el", "Ελληνικά"}, {"zh", "简体中文"},
    {"ja", "日本語"},     {"ko", "한국어"},     {"ru", "Русский"},  {"pt", "Português (Brasil)"},
    {"de", "Deutsch"},    {"cs", "Čeština"},    {"fr", "Français"}, {"sr", "Srpski"},
    {"tr", "Türkçe"},     {"pl", "Polski"},     {"it", "Italiano"}, {"uk", "Українська"},
    {"vi", "Tiếng Việt"}, {"nl", "Nederlands"}, {"ro", "Română"},
}};

// The length of the White_Space character that `text` begins with, or 0.
// Settings and commands are UTF-8, so the multi-byte spaces (no-break,
// ideographic and the rest) count as much as ASCII blanks.
std::size_t leading_space(std::string_view text) noexcept {
    if (text.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = b(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && text.size() >= 2 && (b(1) == 0x85 || b(1) == 0xA0)) return 2;
    if (text.size() >= 3) {
        if (c == 0xE1 && b(1) == 0x9A && b(2) == 0x80) return 3;  // U+1680
        if (c == 0xE2 && b(1) == 0x80 &&
            (b(2) <= 0x8A || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF))
            return 3;                                             // U+2000–200A, 2028, 2029, 202F
        if (c == 0xE2 && b(1) == 0x81 && b(2) == 0x9F) return 3;  // U+205F
        if (c == 0xE3 && b(1) == 0x80 && b(2) == 0x80) return 3;  // U+3000
    }
    return 0;
}

// The same for a White_Space character that `text` ends with.
std::size_t trailing_space(std::string_view text) noexcept {
    for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
        const std::string_view tail = text.substr(text.size() - n);
        if (leading_space(tail) == n) return n;
    }
    return 0;
}

}  // namespace

std::string_view Language::code() const noexcept {
    return kRows[value_].code;
}
std::string_view Language::native_name() const noexcept {
    return kRows[value_].native_name;
}

std::optional<Language> parse_language_code(std::string_view text) noexcept {
    while (const std::size_t n = leading_space(text)) text.remove_prefix(n);
    while (const std::size_t n = trailing_space(text)) text.remove_suffix(n);
    text = text.substr(0, text.find_first_of("_-"));
    if (text.size() != 2) return std::nullopt;
    char code[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = text[i];
        code[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].code == std::string_view(code, 2)) return language_from_index(i);
    return std::nullopt;
}

Language system_language_from(const char* language, const char* lc_all, const char* lc_messages,
                              const char* lang) noexcept {
    std::string_view chosen;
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
    // "de_AT.UTF-8@euro" is cut at the "_" anyway; a bare "de.UTF-8" needs
    // the encoding cut off first. "C" and "POSIX" are no language code.
    chosen = chosen.substr(0, chosen.find_first_of(".@"));
    return parse_language_code(chosen).value_or(Language::English);
}

Language system_language() noexcept {
    return system_language_from(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::string language_code_list(std::string_view separator) {
    std::string out;
    out.reserve(Language::COUNT * (4 + separator.size()));
    for (std::size_t i = 0; i < Language::ALL.size(); ++i) {
        if (i > 0) out += separator;
        out += '"';
        out += Language::ALL[i].code();
        out += '"';
    }
    return out;
}

}  // namespace calvix::ui
