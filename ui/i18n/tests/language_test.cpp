// ui/i18n/tests/language_test.cpp — the languages' codes and names, code
// parsing, the locale's choice and the quoted code list.
#include "ui/i18n/language.h"

#include <gtest/gtest.h>

#include <set>

namespace calvix::ui {
namespace {

// These tests pin the language list, the code parser, the choice among locale variables and the
// quoted code list. The first walks Language::ALL, the order that the code list follows too. The
// two parsing tests run tables of inputs and wanted results, with nullopt or English standing for
// a refusal. The locale test passes its values as arguments, so the environment of the test run
// has no influence.
TEST(Language, OneByteNineteenValuesTurkishListedLast) {
    static_assert(sizeof(Language) == 1);
    ASSERT_EQ(Language::ALL.size(), 19u);
    // The set collapses duplicates: 19 distinct indexes among 19 items prove that no language is
    // listed twice or left out.
    std::set<std::uint8_t> seen;
    std::string order;
    for (const Language l : Language::ALL) {
        seen.insert(l.index());
        order += l.code();
    }
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(order,
              "eneselzhjakorupt"
              "decsfrsrplitukvinlro"
              "tr");
    // The index stays 12 although Turkish is listed last: listing order and stored index are
    // separate things.
    EXPECT_EQ(Language(Language::Turkish).index(), 12);
    EXPECT_EQ(Language(Language::Turkish).code(), "tr");
    EXPECT_EQ(Language(Language::Vietnamese).native_name(), "Tiếng Việt");
    EXPECT_EQ(Language(Language::ChineseSimplified).native_name(), "简体中文");
    EXPECT_EQ(Language(Language::PortugueseBrazil).native_name(), "Português (Brasil)");
    // Both sides of the range: 200 falls back to English, while 18 is the last valid index.
    EXPECT_EQ(language_from_index(200), Language::English);
    EXPECT_EQ(language_from_index(18), Language::Romanian);
}

TEST(Language, ParseLanguageCode) {
    struct Case {
        std::string_view text;
        std::optional<Language> want;
    };
    const Case cases[] = {
        {"EN", Language::English},
        {"en-US", Language::English},
        {"pt_BR", Language::PortugueseBrazil},
        {"pt-PT", Language::PortugueseBrazil},
        {"zh-Hant-TW", Language::ChineseSimplified},
        {"sr-Cyrl-RS", Language::Serbian},
        {" DE ", Language::German},
        {"\t uk\n", Language::Ukrainian},
        {"\u3000ja\u00a0", Language::Japanese},  // ideographic and no-break spaces
        {"ro", Language::Romanian},
        {"tr", Language::Turkish},
        {"de_AT-x", Language::German},  // the first of "_" and "-" cuts
        {"eng", std::nullopt},
        {"-x", std::nullopt},
        {"_de", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {"xx", std::nullopt},
        {"e", std::nullopt},
        {"d e", std::nullopt},
        {"\xc3\xa9s", std::nullopt},  // only ASCII letters fold
    };
    // The text is streamed so that a failure names the case.
    for (const Case& c : cases) EXPECT_EQ(parse_language_code(c.text), c.want) << c.text;
}

TEST(Language, SystemLanguageFromTheLocaleVariables) {
    struct Case {
        const char* language;
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        Language want;
    };
    // An empty LANGUAGE passes to LC_ALL, but a set one with an unsupported first entry does not:
    // "nb_NO:de_DE" gives English even though German follows it.
    const Case cases[] = {
        {"fr_FR:de", "de_DE.UTF-8", nullptr, nullptr, Language::French},
        {"nb_NO:de_DE", nullptr, nullptr, "de_DE.UTF-8", Language::English},  // first entry only
        {"", "de_DE.UTF-8", "es", nullptr, Language::German},
        {nullptr, nullptr, "es_ES.UTF-8", "fr_FR", Language::Spanish},
        {nullptr, nullptr, nullptr, "nl.UTF-8", Language::Dutch},
        {nullptr, nullptr, nullptr, "de_AT.UTF-8@euro", Language::German},
        {nullptr, nullptr, nullptr, "C", Language::English},
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::English},
        {nullptr, "POSIX", nullptr, "de_DE", Language::English},
        {nullptr, nullptr, nullptr, "sv_SE", Language::English},
        {nullptr, nullptr, nullptr, nullptr, Language::English},
        {"", "", "", "", Language::English},
    };
    // Null variables are shown as "-", since a null char pointer must not be streamed as text.
    for (const Case& c : cases)
        EXPECT_EQ(system_language_from(c.language, c.lc_all, c.lc_messages, c.lang), c.want)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Language, CodeListQuotesEveryCodeInListOrder) {
    const std::string comma = language_code_list(", ");
    // 19 codes of 4 bytes with their quotes make 76, and 18 separators of 2 bytes make 36.
    EXPECT_EQ(comma.size(), 112u);
    EXPECT_TRUE(comma.starts_with("\"en\", \"es\", \"el\""));
    EXPECT_TRUE(comma.ends_with("\"nl\", \"ro\", \"tr\""));
    const std::string bar = language_code_list("|");
    EXPECT_EQ(bar.size(), 94u);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), '|'), 18);
    EXPECT_EQ(bar,
              "\"en\"|\"es\"|\"el\"|\"zh\"|\"ja\"|\"ko\"|\"ru\"|\"pt\"|\"de\"|\"cs\"|\"fr\"|"
              "\"sr\"|\"pl\"|\"it\"|\"uk\"|\"vi\"|\"nl\"|\"ro\"|\"tr\"");
    // With no separator just the 76 bytes of quoted codes remain.
    EXPECT_EQ(language_code_list("").size(), 76u);
}

}  // namespace
}  // namespace calvix::ui
