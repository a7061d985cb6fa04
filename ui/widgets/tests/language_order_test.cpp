// The language list's order and sort key.
#include "ui/widgets/language_order.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

TEST(LanguageOrder, ListsTheLanguagesInTheirFoldedOrder) {
    std::vector<std::string_view> names;
    // sorted_languages() yields language indices rather than names, so each index is resolved to
    // its native name before comparing, and a failure then prints readable text.
    for (const std::uint8_t i : sorted_languages())
        names.push_back(language_from_index(i).native_name());
    // Latin names sort by folded key: "Čeština" counts as "cestina" and so comes before "Deutsch",
    // and "tieng viet" precedes "turkce". The Greek, Cyrillic, Chinese-character and Hangul names
    // follow, in code point order of their first letters.
    const std::vector<std::string_view> expected = {"Čeština",    "Deutsch",  "English",
                                                    "Español",    "Français", "Italiano",
                                                    "Nederlands", "Polski",   "Português (Brasil)",
                                                    "Română",     "Srpski",   "Tiếng Việt",
                                                    "Türkçe",     "Ελληνικά", "Русский",
                                                    "Українська", "日本語",   "简体中文",
                                                    "한국어"};
    EXPECT_EQ(names, expected);
}

TEST(LanguageOrder, TheKeyLowerCasesAndFoldsLatinAccentsOnly) {
    // ß and æ stay single letters, not "ss" or "ae", and the Greek ά keeps its accent while its
    // capital Ε is lowered.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Tiếng Việt", "tieng viet"},
        {"Čeština", "cestina"},
        {"ÀÉÎÕÜ", "aeiou"},
        {"Straße", "straße"},
        {"Æther", "æther"},
        {"Ελληνικά", "ελληνικά"},
        {"", ""},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(language_sort_key(text), key) << text;
}

}  // namespace
}  // namespace calvix::ui
