// core/tests/cell_text_limit_test.cpp — the longest cell text and its cut:
// the limit itself passes, one character more is cut, and a character is
// never split.
#include "core/cell_text_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/unicode.h"

namespace calvix {
namespace {

TEST(CellTextLimit, KeepsTheFirstCharactersAndNeverSplitsOne) {
    struct Case {
        std::string piece;  // repeated
        std::size_t chars;  // times
        std::size_t kept;   // characters kept
    };
    const Case cases[] = {
        {"a", kMaxCellTextChars, kMaxCellTextChars},
        {"a", kMaxCellTextChars + 1, kMaxCellTextChars},
        {"\xC3\xA9", kMaxCellTextChars, kMaxCellTextChars},  // é, two bytes
        {"\xC3\xA9", 40000, kMaxCellTextChars},
        {"\xF0\x9F\x98\x80", 40000, kMaxCellTextChars},  // four bytes
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.piece.size() << " bytes x " << c.chars);
        std::string text;
        for (std::size_t i = 0; i < c.chars; ++i) text += c.piece;
        const std::string_view kept = within_cell_text_limit(text);
        EXPECT_EQ(kept.size(), c.kept * c.piece.size());
        EXPECT_TRUE(is_well_formed_utf8(kept));
        std::string cut = text;
        EXPECT_EQ(cut_to_cell_text_limit(cut), c.kept < c.chars);
        EXPECT_EQ(cut, kept);
    }
}

TEST(CellTextLimit, FirstCharactersCountLeadBytes) {
    EXPECT_EQ(first_chars("xxxxx", 3), "xxx");
    EXPECT_EQ(first_chars("ab", 5), "ab");
    EXPECT_EQ(first_chars("a\xC3\xA9z", 2), "a\xC3\xA9");
    EXPECT_EQ(first_chars("abc", 0), "");
}

// A byte bound cuts back to a character's start, never into one.
TEST(CellTextLimit, FirstBytesCutAtACharactersStart) {
    EXPECT_EQ(first_bytes("abcdef", 4), "abcd");
    EXPECT_EQ(first_bytes("ab", 5), "ab");
    EXPECT_EQ(first_bytes("a\xE2\x82\xACz", 2), "a");
    EXPECT_EQ(first_bytes("a\xE2\x82\xACz", 4), "a\xE2\x82\xAC");
    EXPECT_EQ(first_bytes("\xC3\xA9", 1), "");
}

// Walked a word at a time, the counts and cuts are those of a walk byte by
// byte, wherever the characters of one to four bytes fall against the
// words, for every count and cap.
TEST(CellTextLimit, WordWalksAgreeWithByteWalks) {
    const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    std::string text;
    for (int i = 0; i < 40; ++i) text += pieces[(i * 7 + i / 3) % 4];
    for (std::size_t start = 0; start < 8; ++start) {
        const std::string_view part = std::string_view(text).substr(start);
        std::vector<std::size_t> leads;  // byte offsets of the lead bytes
        for (std::size_t i = 0; i < part.size(); ++i)
            if ((static_cast<unsigned char>(part[i]) & 0xC0) != 0x80) leads.push_back(i);
        for (std::size_t n = 0; n <= leads.size() + 2; ++n) {
            SCOPED_TRACE(testing::Message() << "start " << start << " n " << n);
            EXPECT_EQ(first_chars(part, n).size(), n < leads.size() ? leads[n] : part.size());
            EXPECT_EQ(count_lead_bytes_up_to(part, n), std::min(leads.size(), n + 1));
        }
    }
}

}  // namespace
}  // namespace calvix
