// formats/xlsx/tests/name_matching_test.cpp — sheet-name matching, identifier starts,
// missing names and named sets.
#include "formats/xlsx/name_matching.h"

#include <gtest/gtest.h>

namespace calvix::xlsx {
namespace {

// Covers the name rules used when matching sheets, spotting identifiers and finding missing names.
// The functions share no state, yet they fold case differently: sheet names fold ASCII letters
// only, missing names fold Unicode letters, and named-set keys are compared exactly.
TEST(SheetNameMatches, FirstThirtyOneCharactersIgnoringAsciiCase) {
    const std::vector<std::string> sheets = {"Sheet1", std::string(31, 'x'), "\xC3\x84pfel"};
    EXPECT_TRUE(sheet_name_matches(sheets, "SHEET1"));
    // The 35 characters are cut to 31 before the comparison, which then equals the second sheet.
    EXPECT_TRUE(sheet_name_matches(sheets, std::string(35, 'X')));
    // A shorter name is not taken as a prefix: 30 characters do not match 31.
    EXPECT_FALSE(sheet_name_matches(sheets, std::string(30, 'x')));
    EXPECT_FALSE(sheet_name_matches(sheets, "\xC3\xA4pfel"));  // only ASCII folds
    EXPECT_FALSE(sheet_name_matches({}, "Sheet1"));
}

TEST(NamesReferToSheets, TrueWhenAnyDerivedNameMatches) {
    const std::vector<std::string> sheets = {"Data"};
    const std::vector<std::string> texts = {"x", "y"};
    // Only the text y gives names, and only its second name matches, so a search that stopped at
    // the first text or the first name would fail.
    auto derive = [](std::string_view text) {
        return text == "y" ? std::vector<std::string>{"nope", "DATA"} : std::vector<std::string>{};
    };
    EXPECT_TRUE(names_refer_to_sheets(texts, sheets, derive));
    EXPECT_FALSE(names_refer_to_sheets(std::vector<std::string>{"x"}, sheets, derive));
}

TEST(StartsLikeIdentifier, LettersUnderscoreAndLettersAboveCopyright) {
    for (const char* yes : {"_a", "\xC3\x81rea", "abc", "\xE6\x97\xA5", "\xC2\xAA"})
        EXPECT_TRUE(starts_like_identifier(yes)) << yes;
    for (const char* no : {"1a", "", "\xC2\xA9x", " a", "\xC2\xA8", "$x"})
        EXPECT_FALSE(starts_like_identifier(no)) << no;
}

TEST(HasNonNameChar, LettersDigitsNumbersDotAndUnderscoreOnly) {
    // Umsätze, Summe², Ausgabe¼: alphabetic and No-category characters count.
    for (const char* name : {"", "Sales_2024.Q1", "_Data.1", "Ums\xC3\xA4tze", "Summe\xC2\xB2",
                             "Ausgabe\xC2\xBC", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE2\x85\xA2"})
        EXPECT_FALSE(has_non_name_char(name)) << name;
    // A blank, hyphen, dollar, middle dot, a bare combining acute accent,
    // an apostrophe, a bracket and a text that is not UTF-8.
    for (const char* name : {"Table 1", "A-B", "Cost$",
                             "a\xC2\xB7"
                             "b",
                             "e\xCC\x81", "O'Neil", "T[1]", "bad\xFF"})
        EXPECT_TRUE(has_non_name_char(name)) << name;
}

TEST(NamesMissingFrom, UnicodeLowerCasedComparison) {
    const std::vector<std::string> names = {"\xC3\x84pfel", "Birne", "Kiwi"};
    const std::vector<std::string> texts = {"\xC3\xA4PFEL", "kiwi"};
    // The result runs parallel to names, with true for a missing one: only Birne has no
    // counterpart.
    EXPECT_EQ(names_missing_from(names, texts), (std::vector<bool>{false, true, false}));
}

TEST(ExtendWithNamedSets, ExactKeysOnly) {
    std::set<std::string> set = {"a"};
    const std::map<std::string, std::set<std::string>> named = {{"One", {"b", "c"}},
                                                                {"one", {"z"}}};
    // Two has no set and adds nothing, and z stays out because its key is one, not One.
    extend_with_named_sets(set, std::vector<std::string>{"One", "Two"}, named);
    EXPECT_EQ(set, (std::set<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace calvix::xlsx
