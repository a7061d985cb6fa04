// formats/xlsx/tests/recent_texts_test.cpp — tests of RecentTexts: a text met again
// shares one copy, and texts that differ, however little, never do.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "formats/shared/ordered_cells.h"

namespace calvix::xlsx {
namespace {

TEST(RecentTexts, ATextMetAgainSharesOneCopy) {
    RecentTexts texts;
    const Value first = texts.text("code A");
    const Value second = texts.text("code A");  // kept from here on
    const Value third = texts.text("code A");
    EXPECT_EQ(third.as_text(), "code A");
    EXPECT_EQ(second.as_text().data(), third.as_text().data());
    EXPECT_NE(first.as_text().data(), third.as_text().data());
}

// Texts that share a prefix, differ in one byte anywhere, differ only in
// length or in a trailing zero byte: each comes back as itself, every time.
TEST(RecentTexts, DifferentTextsNeverShare) {
    const std::vector<std::string> cases = {
        "",
        std::string(1, '\0'),
        std::string(2, '\0'),
        "abcdefgh",
        "abcdefgh" + std::string(1, '\0'),
        "abcdefghi",
        "abcdefgj",
        "bbcdefgh",
        "abcdefghabcdefgh",
        "abcdefghabcdefgi",
        std::string(64, 'x'),
        std::string(63, 'x') + 'y',
        std::string(65, 'x'),
    };
    RecentTexts texts;
    for (int round = 0; round < 3; ++round) {
        for (const std::string& text : cases) {
            const Value value = texts.text(text);
            // A text, the empty one too (whose hash may match a slot never kept).
            EXPECT_TRUE(value.is_text()) << round;
            EXPECT_EQ(value.as_text(), text) << round;
        }
    }
    // A few thousand distinct texts through the slots, then the cases again.
    for (int i = 0; i < 20'000; ++i) {
        const std::string text = "row " + std::to_string(i);
        ASSERT_EQ(texts.text(text).as_text(), text);
        ASSERT_EQ(texts.text(text).as_text(), text);
    }
    for (const std::string& text : cases) EXPECT_EQ(texts.text(text).as_text(), text);
}

// Every length up to past the longest text shared, with one byte changed at
// each position in turn: the changed text is never given the kept copy of
// the first, and each text met again is shared.
TEST(RecentTexts, OneByteChangedAnywhereInAnyLength) {
    RecentTexts texts;
    for (std::size_t length = 0; length <= 70; ++length) {
        std::string base(length, 'a');
        for (std::size_t i = 0; i < length; ++i) base[i] = static_cast<char>('a' + i % 26);
        texts.text(base);
        const Value kept = texts.text(base);
        const Value again = texts.text(base);
        EXPECT_EQ(again.as_text(), base);
        if (length <= 64) EXPECT_TRUE(again.same_storage(kept)) << length;
        for (std::size_t i = 0; i < length; ++i) {
            std::string changed = base;
            changed[i] = static_cast<char>(changed[i] ^ 0x20);
            for (int round = 0; round < 3; ++round) {
                const Value value = texts.text(changed);
                ASSERT_EQ(value.as_text(), changed) << length << " at " << i;
                ASSERT_FALSE(value.same_storage(kept)) << length << " at " << i;
            }
        }
    }
}

// While texts are handed out their counts may stand above their holders;
// once forgotten, each is exact, and the texts read as before.
TEST(RecentTexts, CountsAreExactOnceForgotten) {
    RecentTexts texts;
    std::vector<Value> made;
    for (int i = 0; i < 3000; ++i) {
        made.push_back(texts.text("code " + std::to_string(i % 7)));
        made.push_back(texts.text("row " + std::to_string(i)));
    }
    for (const Value& value : made) ASSERT_GE(value.use_count(), 1u);
    texts.forget();
    // A count stands for every text of a block: it is the number of values
    // holding one of them.
    std::map<std::uintptr_t, std::uint32_t> holders;
    for (const Value& value : made) ++holders[value.count_id()];
    for (const Value& value : made)
        ASSERT_EQ(value.use_count(), holders[value.count_id()]) << value.as_text();
    // Met afresh: kept again from its second meeting.
    const Value again = texts.text("code 1");
    EXPECT_FALSE(again.same_storage(made[2]));
    EXPECT_EQ(made[2].as_text(), "code 1");
}

}  // namespace
}  // namespace calvix::xlsx
