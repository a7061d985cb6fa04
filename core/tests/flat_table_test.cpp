// core/tests/flat_table_test.cpp — the flat hash table against an ordered map
// when homes collide and runs wrap past the end of the slot array (the cases
// where shifting entries back on erase can lose one), and lookups by a query
// type that carries its hash.
#include "core/flat_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace calvix {
namespace {

// Keys 1.. ; 0 is free. Homes crowd into the last few slots, so nearly every
// run wraps around to the start of the array.
struct CrowdedSlots {
    static constexpr std::size_t kMinCapacity = 1;
    static std::uint32_t free_key() noexcept { return 0; }
    static bool is_free(std::uint32_t key) noexcept { return key == 0; }
    static std::size_t home(std::uint32_t key, std::size_t capacity) noexcept {
        return capacity - 1 - key % std::min<std::size_t>(capacity, 3);
    }
};

TEST(FlatTableTest, AgreesWithAnOrderedMapWhenRunsCollideAndWrap) {
    std::mt19937 rng(11);
    FlatTable<std::uint32_t, int, CrowdedSlots> table;
    std::map<std::uint32_t, int> model;
    for (int step = 0; step < 20'000; ++step) {
        const std::uint32_t key = 1 + rng() % 200;
        switch (rng() % 3) {
            case 0: {
                const int v = static_cast<int>(rng() % 1000);
                EXPECT_EQ(table.insert(key, v).second, model.emplace(key, v).second);
                break;
            }
            case 1:
                EXPECT_EQ(table.erase(key), model.erase(key) == 1);
                break;
            default: {
                const int* found = table.find(key);
                const auto it = model.find(key);
                ASSERT_EQ(found != nullptr, it != model.end()) << key;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
        }
    }
    ASSERT_EQ(table.size(), model.size());
    std::map<std::uint32_t, int> seen;
    table.for_each([&](std::uint32_t k, int v) { seen.emplace(k, v); });
    EXPECT_EQ(seen, model);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(std::uint32_t{1}), nullptr);
    EXPECT_FALSE(table.erase(1));
}

// A query that carries the hash it was looked up with, as callers that hash
// an expensive key once do.
struct Pair {
    std::uint64_t a = 0, b = 0;
    friend bool operator==(const Pair&, const Pair&) = default;
};
struct PairQuery {
    Pair key;
    std::uint64_t hash;
};
std::uint64_t pair_hash(const Pair& p) noexcept {
    return (p.a * 0x9E3779B97F4A7C15ull) ^ (p.b * 0xC2B2AE3D27D4EB4Full);
}
struct PairSlots {
    static constexpr std::size_t kMinCapacity = 1;
    static Pair free_key() noexcept { return {}; }
    static bool is_free(const Pair& p) noexcept { return p.a == 0; }
    static std::size_t home(const Pair& p, std::size_t capacity) noexcept {
        return scale_hash(pair_hash(p), capacity);
    }
    static std::size_t home(const PairQuery& q, std::size_t capacity) noexcept {
        return scale_hash(q.hash, capacity);
    }
    static bool equal(const Pair& p, const PairQuery& q) noexcept { return p == q.key; }
};

TEST(FlatTableTest, QueryTypeFindsWhatTheKeyInserted) {
    FlatTable<Pair, NoValue, PairSlots> set(100);
    const std::size_t capacity = set.capacity();
    for (std::uint64_t i = 1; i <= 100; ++i) EXPECT_TRUE(set.insert(Pair{i, i * i}).second);
    EXPECT_EQ(set.capacity(), capacity);  // sized up front, it did not grow
    for (std::uint64_t i = 1; i <= 100; ++i) {
        const Pair p{i, i * i};
        EXPECT_TRUE(set.contains(PairQuery{p, pair_hash(p)})) << i;
        const Pair wrong{i, i * i + 1};
        EXPECT_FALSE(set.contains(PairQuery{wrong, pair_hash(wrong)})) << i;
    }
    EXPECT_FALSE(set.insert(Pair{7, 49}).second);
    EXPECT_EQ(set.size(), 100u);
}

}  // namespace
}  // namespace calvix
