// calc/deps/tests/interval_index_test.cpp — IntervalIndex queries against a plain
// list of the filed entries, through additions, removals and rebuilds.
#include "calc/deps/interval_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace calvix::calc {
namespace {

// Drives an IntervalIndex through random adds and removes and mirrors each one in a std::set,
// which serves as the reference answer. After every step a range query and the full entry list
// must agree with that set, whether or not a rebuild has just run. The smaller tests then pin down
// the order of results after a rebuild and the number of removals that triggers one. The generator
// has a fixed seed, so a failing step number can be reproduced.
TEST(IntervalIndex, QueriesMatchAPlainListThroughChanges) {
    std::mt19937 rng(7);
    const auto pick = [&](std::uint32_t lo, std::uint32_t hi) {
        return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng);
    };
    IntervalIndex index;
    std::set<IntervalEntry> filed;
    std::vector<IntervalEntry> pool;
    for (std::uint32_t i = 0; i < 300; ++i) {
        const std::uint32_t a = pick(0, 500);
        // The index i keeps entries distinct even when two share the same rows.
        pool.push_back({a, a + pick(0, 60), 0, 0, {0, i, 3}});
    }
    for (int step = 0; step < 6000; ++step) {
        const IntervalEntry& e = pool[pick(0, static_cast<std::uint32_t>(pool.size() - 1))];
        // Picks repeat, so adds of filed entries and removes of absent ones occur; both must
        // change nothing, as in the set.
        if (pick(0, 2) == 0) {
            index.remove(e);
            filed.erase(e);
        } else {
            index.add(e);
            filed.insert(e);
        }
        if (pick(0, 40) == 0 && index.rebuild_if_needed() == IntervalIndex::Upkeep::Drop) {
            ASSERT_TRUE(filed.empty());
            index = IntervalIndex();
        }
        const std::uint32_t a = pick(0, 600);
        const std::uint32_t b = a + pick(0, 20);
        std::vector<IntervalEntry> got, want;
        index.query(a, b, [&](const IntervalEntry& x) { got.push_back(x); });
        for (const IntervalEntry& x : filed)
            if (x.start_row <= b && x.end_row >= a) want.push_back(x);
        // Only the matches are compared, not their order; want is already sorted because it was
        // read from the set.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, want) << step;
        ASSERT_EQ(index.entries(), std::vector<IntervalEntry>(filed.begin(), filed.end()));
    }
}

TEST(IntervalIndex, ArrayEntriesComeInSortedOrder) {
    IntervalIndex index;
    // Start rows run from 40 down to 1 and all end at 100, so every entry covers row 50.
    for (std::uint32_t i = 0; i < 40; ++i) index.add({40 - i, 100, 0, 0, {0, i, 0}});
    ASSERT_EQ(index.rebuild_if_needed(), IntervalIndex::Upkeep::Rebuilt);
    std::vector<IntervalEntry> got;
    index.query(50, 50, [&](const IntervalEntry& x) { got.push_back(x); });
    EXPECT_EQ(got.size(), 40u);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
}

TEST(IntervalIndex, RemovalThreshold) {
    IntervalIndex index;
    std::vector<IntervalEntry> entries;
    for (std::uint32_t i = 0; i < 100; ++i) entries.push_back({i, i, 0, 0, {0, i, 0}});
    for (const IntervalEntry& e : entries) index.add(e);
    index.rebuild_if_needed();
    // Up to max(32, 50) removals only set flags.
    for (std::uint32_t i = 0; i < 50; ++i) index.remove(entries[i]);
    EXPECT_EQ(index.rebuild_if_needed(), IntervalIndex::Upkeep::Kept);
    EXPECT_EQ(index.removed_count(), 50u);
    // The 51st removal passes the limit of 50, and the rebuild leaves 100 - 51 = 49 entries.
    index.remove(entries[50]);
    EXPECT_EQ(index.rebuild_if_needed(), IntervalIndex::Upkeep::Rebuilt);
    EXPECT_EQ(index.sorted_size(), 49u);
    EXPECT_EQ(index.removed_count(), 0u);
}

}  // namespace
}  // namespace calvix::calc
