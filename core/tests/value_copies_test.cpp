// core/tests/value_copies_test.cpp — tests of ValueCopies: copies handed out
// in batches share the value, its count never falls below its holders, and
// it is exact again once the ValueCopies lets go.
#include "core/value_copies.h"

#include <gtest/gtest.h>

#include <vector>

namespace calvix {
namespace {

// Copy counts on either side of the batch's multiples.
TEST(ValueCopies, CountIsExactOnceTheCopiesAreGivenBack) {
    for (const std::uint32_t n : {0u, 1u, ValueCopies::kBatch - 1, ValueCopies::kBatch,
                                  ValueCopies::kBatch + 1, 3 * ValueCopies::kBatch + 5}) {
        const Value text = Value::text_from_str("shared code");
        std::vector<Value> copies;
        {
            ValueCopies handed(text);
            for (std::uint32_t i = 0; i < n; ++i) copies.push_back(handed.copy());
            // Never fewer than the holders while copies are pending.
            EXPECT_GE(text.use_count(), n + 2) << n;
        }
        EXPECT_EQ(text.use_count(), n + 1) << n;
        for (const Value& copy : copies) {
            ASSERT_TRUE(copy.same_storage(text)) << n;
            ASSERT_EQ(copy.as_text(), "shared code") << n;
        }
        copies.clear();
        EXPECT_EQ(text.use_count(), 1u) << n;
    }
}

// A new value gives the old one's spare copies back; copies dropped while
// the ValueCopies still holds spares free nothing early.
TEST(ValueCopies, ResetAndEarlyDropsKeepCountsRight) {
    const Value first = Value::text_from_str("first");
    const Value second = Value::text_from_str("second");
    ValueCopies handed(first);
    {
        std::vector<Value> dropped;
        for (int i = 0; i < 10; ++i) dropped.push_back(handed.copy());
    }
    EXPECT_EQ(handed.value().as_text(), "first");
    const Value kept = handed.copy();
    handed.reset(second);
    EXPECT_EQ(first.use_count(), 2u);
    const Value other = handed.copy();
    EXPECT_TRUE(other.same_storage(second));
    handed.reset(Value::number(4));
    EXPECT_EQ(second.use_count(), 2u);
    // Values without storage are plain copies.
    EXPECT_EQ(handed.copy().as_number(), 4);
    EXPECT_EQ(kept.as_text(), "first");
}

// Storage held by the ValueCopies alone lives until it lets go.
TEST(ValueCopies, HoldsItsValueAlone) {
    ValueCopies handed(Value::text_from_str("only here"));
    { const Value copy = handed.copy(); }
    EXPECT_EQ(handed.value().as_text(), "only here");
    const Value last = handed.copy();
    handed.reset(Value());
    EXPECT_EQ(last.use_count(), 1u);
    EXPECT_EQ(last.as_text(), "only here");
}

}  // namespace
}  // namespace calvix
