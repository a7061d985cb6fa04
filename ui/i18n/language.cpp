// ui/i18n/language.cpp — language codes, native names and the locale's
// choice.
#include "ui/i18n/language.h"

#include <cstdlib>

#include "core/unicode.h"

namespace calvix::ui {

namespace {

// Language values are turned into codes and names through one constant table, and texts from
// outside are turned back into values by searching it. A row's position is the language's index,
// so rows must keep the order of Language::Value. The locale functions choose one variable, trim
// it to a bare code and hand it to the same parser as any other text.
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

}  // namespace

std::string_view Language::code() const noexcept {
    return kRows[value_].code;
}
std::string_view Language::native_name() const noexcept {
    return kRows[value_].native_name;
}

std::optional<Language> parse_language_code(std::string_view text) noexcept {
    text = calvix::trim_white_space(text);
    // Without a separator find_first_of gives npos and the whole text stays. "-x" is cut to
    // nothing and then fails the length test.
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
    // An empty variable counts as unset and passes the choice on. LANGUAGE set to ":de" is not
    // empty, though: its first entry is, and the result is English.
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
    // Each code takes two letters and two quotes. The estimate counts one separator too many: 114
    // bytes reserved for the 112 used with ", ".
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
