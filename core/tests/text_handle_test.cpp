// A text kept in one word shares its storage with the values it hands out,
// and lets go of its own reference when it goes.
#include "core/text_handle.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace calvix {
namespace {

TEST(TextHandle, SharesTheTextAndLetsGoOfItsReference) {
    Value text = Value::text_from_str("a text kept in one word");
    const Value original = text;
    std::optional<Value> copy;
    {
        TextHandle handle(std::move(text));
        EXPECT_TRUE(text.is_empty());
        ASSERT_TRUE(handle);
        copy = handle.value();
        EXPECT_TRUE(copy->same_storage(original));
        EXPECT_EQ(original.use_count(), 3u);  // the original, the handle, the copy
        TextHandle moved(std::move(handle));
        EXPECT_FALSE(handle);
        EXPECT_EQ(moved.value().as_text(), "a text kept in one word");
    }
    // The handle's reference is gone, the value's stays good.
    EXPECT_EQ(original.use_count(), 2u);
    EXPECT_EQ(copy->as_text(), "a text kept in one word");

    TextHandle none(Value::number(1));
    EXPECT_FALSE(none);
    EXPECT_TRUE(none.value().is_empty());
}

}  // namespace
}  // namespace calvix
