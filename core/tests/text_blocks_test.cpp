// core/tests/text_blocks_test.cpp — tests of TextBlocks: a text laid out in a
// block reads as a text of its own would, and its block lives exactly as
// long as the last of its texts or its maker (the sanitizer build tells an
// early or a missing free).
#include "core/text_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace calvix {
namespace {

// Texts of every length up to past the longest kept in a block, so that
// blocks fill to every remainder and the longest spill to storage of their
// own; each with a zero byte and its length in it.
std::vector<std::string> texts_of_every_length(int rounds) {
    std::vector<std::string> texts;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t n = 0; n <= TextBlocks::kMaxLength + 2; ++n) {
            std::string text(n, static_cast<char>('a' + (n + round) % 26));
            if (n > 2) text[n / 2] = '\0';
            if (n > 4) text[1] = static_cast<char>(n & 0xFF);
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

TEST(TextBlocks, EachTextReadsAsItsOwnCopy) {
    TextBlocks blocks;
    const std::vector<std::string> texts = texts_of_every_length(3);
    std::vector<Value> made;
    for (const std::string& text : texts) made.push_back(blocks.text(text));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Value own = Value::text_from_str(texts[i]);
        const Value& value = made[i];
        ASSERT_TRUE(value.is_text()) << i;
        ASSERT_EQ(value.as_text(), texts[i]) << i;
        // NUL-terminated, as a text of its own is.
        ASSERT_EQ(value.as_text().data()[texts[i].size()], '\0') << i;
        ASSERT_TRUE(value.eq(own) && own.eq(value)) << i;
        ASSERT_FALSE(value.same_storage(own)) << i;
        ASSERT_EQ(value.to_text(), own.to_text()) << i;
        ASSERT_GE(value.use_count(), 1u) << i;
        ASSERT_GT(value.heap_bytes(), texts[i].size()) << i;
        if (i > 0 && texts[i] != texts[i - 1]) ASSERT_FALSE(value.eq(made[i - 1])) << i;
    }
    // Copies share the storage; a block's count stands for all its texts,
    // so it tells each copy made and gone.
    const std::uint32_t held = made[5].use_count();
    {
        const Value copy = made[5];
        EXPECT_TRUE(copy.same_storage(made[5]));
        EXPECT_FALSE(copy.same_storage(made[6]));
        EXPECT_EQ(made[5].use_count(), held + 1);
        EXPECT_EQ(made[6].use_count(), held + 1);
    }
    EXPECT_EQ(made[5].use_count(), held);
}

// A block is two kilobytes: its texts reach its last unit, however the
// lengths fall, short ones taking their bytes and their end alone, long
// ones their length besides; a text one byte past the longest kept there
// has storage of its own (so its count is its own).
TEST(TextBlocks, BlocksFillToTheirLastPlace) {
    for (const std::size_t length : {0, 3, 4, 11, 125, 126, 127, 128, 300, 511}) {
        TextBlocks blocks;
        std::vector<Value> made;
        std::string text(length, 'x');
        if (length > 0) text.back() = 'z';
        for (int i = 0; i < 3000; ++i) made.push_back(blocks.text(text));
        for (const Value& value : made) ASSERT_EQ(value.as_text(), text) << length;
        const std::size_t taken = made.front().heap_bytes();
        EXPECT_GT(taken, length) << length;
        EXPECT_LE(taken, length + (length < 127 ? 4 : 8)) << length;
    }
    TextBlocks blocks;
    const Value own = blocks.text(std::string(TextBlocks::kMaxLength + 1, 'y'));
    EXPECT_EQ(own.use_count(), 1u);
    EXPECT_EQ(own.as_text().size(), TextBlocks::kMaxLength + 1);
}

// Texts released in a random order, after their maker is gone: the ones
// left read right throughout. The maker takes its blocks made ahead or makes
// its own; the sanitizer build tells a block freed wrong either way.
class TextBlocksSupplied : public ::testing::TestWithParam<bool> {};

TEST_P(TextBlocksSupplied, TextsOutliveTheirMakerAndEachOther) {
    const std::vector<std::string> texts = texts_of_every_length(8);
    std::vector<std::pair<std::size_t, Value>> made;
    {
        TextBlocks blocks;
        if (GetParam()) blocks.supply_ahead();
        for (std::size_t i = 0; i < texts.size(); ++i) made.emplace_back(i, blocks.text(texts[i]));
        // Half of one block's texts gone while it is still being filled.
        made.erase(made.end() - 10, made.end());
    }
    std::mt19937 random(7);
    std::shuffle(made.begin(), made.end(), random);
    while (!made.empty()) {
        made.resize(made.size() > 97 ? made.size() - 97 : 0);
        for (const auto& [i, value] : made) ASSERT_EQ(value.as_text(), texts[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(MadeAheadOrNot, TextBlocksSupplied, ::testing::Bool());

// Texts dropped on other threads while the maker goes on filling blocks.
TEST(TextBlocks, TextsReleasedOnOtherThreads) {
    constexpr int kThreads = 4;
    TextBlocks blocks;
    std::vector<std::vector<Value>> handed(kThreads);
    for (int i = 0; i < 4000; ++i)
        handed[i % kThreads].push_back(blocks.text("text " + std::to_string(i)));
    std::vector<std::thread> threads;
    for (auto& values : handed) {
        threads.emplace_back([&values] {
            while (!values.empty()) values.pop_back();
        });
    }
    std::vector<Value> kept;
    for (int i = 0; i < 4000; ++i) kept.push_back(blocks.text("more " + std::to_string(i)));
    blocks.close();
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(kept[i].as_text(), "more " + std::to_string(i));
}

}  // namespace
}  // namespace calvix
