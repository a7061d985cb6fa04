// ui/i18n/tests/tr_test.cpp — tr's fallback, the context strip and the
// message variant.
#include "ui/i18n/tr.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

// Only the text up to the first bar goes, so "a|b|c" gives "b|c"; a bar at the end leaves an empty
// string, and text without a bar comes back whole.
TEST(StripContext, FirstBarOnly) {
    struct Case {
        std::string_view text, want;
    };
    const Case cases[] = {
        {"Options|General", "General"},
        {"General", "General"},
        {"Tab|", ""},
        {"a|b|c", "b|c"},
        {"|rest", "rest"},
        {"", ""},
        {"|", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(strip_context(c.text), c.want) << c.text;
}

TEST(Tr, EnglishStripsTheContextAndOtherwiseReturnsTheVeryText) {
    EXPECT_EQ(tr(Language::English, "Options|General"), "General");
    const std::string text = "Bold";  // a key every table holds
    const std::string_view got = tr(Language::English, text);
    // Comparing pointers, not just characters, proves that the result is a view into the caller's
    // string, which must therefore outlive it.
    EXPECT_EQ(got.data(), text.data());
    EXPECT_EQ(got.size(), text.size());
    const std::string two = "x|y|z";
    // The view starts past "x|", at offset 2, and still holds the second bar.
    EXPECT_EQ(tr(Language::English, two).data(), two.data() + 2);
}

TEST(Tr, AMissInAnyLanguageBorrowsTheCallersText) {
    const std::string miss = "No such interface text";
    for (const Language l : Language::ALL) {
        const std::string_view got = tr(l, miss);
        EXPECT_EQ(got.data(), miss.data()) << l.code();
        EXPECT_EQ(got.size(), miss.size()) << l.code();
    }
    const std::string barred = "Nowhere|Shown part";
    // A miss drops the context too: "Nowhere|" is 8 bytes long, so the view begins at "Shown
    // part".
    for (const Language l : Language::ALL) EXPECT_EQ(tr(l, barred).data(), barred.data() + 8);
}

TEST(Tr, TheByteFormReadsAnIndexOutOfRangeAsEnglish) {
    EXPECT_EQ(tr("Options|Save", std::uint8_t{0}), "Save");
    EXPECT_EQ(tr("Options|Save", std::uint8_t{250}), "Save");
}

TEST(TrMessage, KeepsBarsAndDropsTheCommandPart) {
    struct Case {
        std::string_view message, want;
    };
    // The cut needs the word command, a blank and a back quote in front, then the first "`: "
    // after it; "command `x` failed" lacks the latter and stays whole.
    const Case cases[] = {
        {"a|b", "a|b"},
        {"command `sheet.rename`: the name is taken", "the name is taken"},
        {"command `x` failed", "command `x` failed"},
        {"command `a`: b`: c", "b`: c"},
        {"commands `x`: y", "commands `x`: y"},  // not the command prefix
        {"note `x`: y", "note `x`: y"},
        {"", ""},
    };
    // The wants are English, so no message here may gain a German entry.
    for (const Language l : {Language(Language::English), Language(Language::German)})
        for (const Case& c : cases) EXPECT_EQ(tr_message(l, c.message), c.want) << c.message;
}

TEST(TrMessage, AnEntryTranslatesTheMessage) {
    EXPECT_EQ(tr_message(Language::Spanish, "Cut"), tr(Language::Spanish, "Cut"));
    // Without a Spanish entry both sides would be "Cut", and the check could not show that the
    // lookup follows the prefix cut.
    if (tr(Language::Spanish, "Cut") != "Cut") {
        EXPECT_EQ(tr_message(Language::Spanish, "command `edit.cut`: Cut"),
                  tr(Language::Spanish, "Cut"));
    }
}

TEST(StripCommandPrefix, FirstBackQuoteColonBlank) {
    EXPECT_EQ(strip_command_prefix("command `a`: text"), "text");
    EXPECT_EQ(strip_command_prefix("plain"), "plain");
    // The separator alone is enough here; the leading word is not checked.
    EXPECT_EQ(strip_command_prefix("`: "), "");
}

}  // namespace
}  // namespace calvix::ui
