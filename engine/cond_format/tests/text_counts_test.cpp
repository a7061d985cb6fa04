// The flat text tally keeps every count through growth.
#include "engine/cond_format/text_counts.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix::engine {
namespace {

// Adds 5000 distinct texts in the first round, which forces the repeated rehashing; the two later
// rounds skip multiples of 3, so "0" ends at 1 while "1" and "4999" end at 3.
TEST(TextCounts, CountsSurviveGrowth) {
    TextCounts counts;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 5000; ++i)
            if (i % 3 != 0 || round == 0) counts.add(std::to_string(i));
    EXPECT_EQ(counts.distinct(), 5000u);
    EXPECT_EQ(counts.count("0"), 1u);
    EXPECT_EQ(counts.count("1"), 3u);
    EXPECT_EQ(counts.count("4999"), 3u);
    EXPECT_EQ(counts.count("5000"), 0u);
    EXPECT_EQ(counts.count(""), 0u);
    EXPECT_EQ(TextCounts().count("a"), 0u);
}

}  // namespace
}  // namespace calvix::engine
