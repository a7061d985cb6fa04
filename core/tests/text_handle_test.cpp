// A text kept in one word shares its storage with the values it hands out,
// and lets go of its own reference when it goes.
#include "core/text_handle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/text_blocks.h"

namespace calvix {
namespace {

// A text of its own, and short and long texts laid out in a block (whose
// count is the block's: the test follows its changes).
TEST(TextHandle, SharesTheTextAndLetsGoOfItsReference) {
    TextBlocks blocks;
    const std::string long_text(300, 'w');
    for (Value text : {Value::text_from_str("a text kept in one word"),
                       blocks.text("a text kept in one word"), blocks.text(long_text)}) {
        const std::string expected(text.as_text());
        const Value original = text;
        const std::uint32_t held = original.use_count();
        std::optional<Value> copy;
        {
            TextHandle handle(std::move(text));
            EXPECT_TRUE(text.is_empty());
            ASSERT_TRUE(handle);
            EXPECT_EQ(original.use_count(), held);  // the value's reference is the handle's now
            copy = handle.value();
            EXPECT_TRUE(copy->same_storage(original));
            EXPECT_EQ(original.use_count(), held + 1);
            TextHandle moved(std::move(handle));
            EXPECT_FALSE(handle);
            EXPECT_EQ(moved.value().as_text(), expected);
        }
        // The handle's reference is gone, the value's stays good.
        EXPECT_EQ(original.use_count(), held);
        EXPECT_EQ(copy->as_text(), expected);
    }

    TextHandle none(Value::number(1));
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.value().is_empty());
}

}  // namespace
}  // namespace calvix
