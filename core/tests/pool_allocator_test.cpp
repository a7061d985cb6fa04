// core/tests/pool_allocator_test.cpp — node containers on PoolAllocator hold
// what the same containers on the C allocator hold through insertions,
// erasures, copies, moves and swaps, for nodes up to the shared pools' size
// and above it; a map made on one thread is destroyed on another; a request
// for more than one element is served too.
#include "core/pool_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace calvix {
namespace {

template <class V>
using PoolMap = std::map<int, V, std::less<int>, PoolAllocator<std::pair<const int, V>>>;

// A value large enough that the map's nodes are past the shared pools.
struct Wide {
    std::array<std::uint64_t, 12> words{};
    friend bool operator==(const Wide&, const Wide&) = default;
};

template <class V>
V value_of(int k) {
    if constexpr (std::is_same_v<V, Wide>) {
        Wide w;
        w.words.fill(static_cast<std::uint64_t>(k));
        return w;
    } else {
        return static_cast<V>(k);
    }
}

template <class V>
void changes_match_a_plain_map() {
    PoolMap<V> pooled;
    std::map<int, V> plain;
    std::uint32_t state = 99;
    for (int round = 0; round < 20'000; ++round) {
        state = state * 1664525u + 1013904223u;
        const int key = static_cast<int>(state >> 22);
        if (state % 3 == 0) {
            pooled.erase(key);
            plain.erase(key);
        } else {
            pooled.insert_or_assign(pooled.end(), key, value_of<V>(round));
            plain.insert_or_assign(key, value_of<V>(round));
        }
    }
    ASSERT_EQ(pooled.size(), plain.size());
    ASSERT_TRUE(std::equal(pooled.begin(), pooled.end(), plain.begin(), plain.end()));

    PoolMap<V> copy = pooled;
    copy.erase(copy.begin());
    PoolMap<V> moved = std::move(pooled);
    EXPECT_EQ(moved.size(), plain.size());
    moved.swap(copy);
    EXPECT_EQ(copy.size(), plain.size());
    EXPECT_EQ(moved.size() + 1, plain.size());
    copy = moved;
    EXPECT_TRUE(copy == moved);
}

TEST(PoolAllocator, AMapHoldsWhatAPlainMapHolds) {
    changes_match_a_plain_map<int>();   // nodes of a shared pool's size
    changes_match_a_plain_map<Wide>();  // nodes of a pool of their own
}

TEST(PoolAllocator, NodesMadeOnOneThreadAreGivenBackOnAnother) {
    for (int round = 0; round < 3; ++round) {
        auto made = std::make_unique<PoolMap<Wide>>();
        std::thread maker([&] {
            for (int k = 0; k < 50'000; ++k) made->emplace_hint(made->end(), k, value_of<Wide>(k));
        });
        maker.join();
        EXPECT_EQ(made->size(), 50'000u);
        EXPECT_EQ(made->rbegin()->second, value_of<Wide>(49'999));
        made.reset();
    }
    std::set<int, std::less<int>, PoolAllocator<int>> after{3, 1, 2};
    EXPECT_EQ(*after.begin(), 1);
}

TEST(PoolAllocator, MoreThanOneElementComesFromTheCAllocator) {
    PoolAllocator<std::uint64_t> alloc;
    std::uint64_t* many = alloc.allocate(1000);
    for (std::size_t i = 0; i < 1000; ++i) many[i] = i;
    EXPECT_EQ(many[999], 999u);
    alloc.deallocate(many, 1000);
    std::vector<std::uint64_t, PoolAllocator<std::uint64_t>> v(10, 7);
    v.push_back(8);
    EXPECT_EQ(v.back(), 8u);
    EXPECT_EQ(v.front(), 7u);
}

}  // namespace
}  // namespace calvix
