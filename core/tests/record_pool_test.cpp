// core/tests/record_pool_test.cpp — RecordPool hands out records that never
// overlap, each aligned to its size's power of two up to 16, to any thread, and takes them back
// from any thread, including records given back by threads that have ended.
#include "core/record_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/sanitizer_build.h"

namespace calvix {
namespace {

RecordPool& pool_of_24() {
    static RecordPool* const pool = new RecordPool(24);
    return *pool;
}

// A pool no other test uses, so that what it hands out again is known.
RecordPool& pool_of_16() {
    static RecordPool* const pool = new RecordPool(16);
    return *pool;
}

// Takes `n` records and fills each with its own mark.
std::vector<void*> take_marked(RecordPool& pool, std::size_t n, std::uint32_t mark) {
    std::vector<void*> taken;
    for (std::size_t i = 0; i < n; ++i) {
        void* r = pool.take();
        std::memset(r, static_cast<int>((mark + i) & 0xFF), pool.record_bytes());
        taken.push_back(r);
    }
    return taken;
}

bool still_marked(const RecordPool& pool, const std::vector<void*>& taken, std::uint32_t mark) {
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(taken[i]);
        for (std::size_t b = 0; b < pool.record_bytes(); ++b)
            if (bytes[b] != ((mark + i) & 0xFF)) return false;
    }
    return true;
}

TEST(RecordPoolTest, SizesRoundUpToEight) {
    EXPECT_EQ(pool_of_24().record_bytes(), 24u);
    EXPECT_EQ(pool_of_16().record_bytes(), 16u);
    EXPECT_EQ(RecordPool(3).record_bytes(), 16u);
    EXPECT_EQ(RecordPool(41).record_bytes(), 48u);
}

TEST(RecordPoolTest, SharedPoolsByClassOfEight) {
    const struct {
        std::size_t bytes;
        std::size_t record;
    } cases[] = {{1, 16}, {16, 16}, {17, 24}, {24, 24}, {33, 40}, {63, 64}, {64, 64}};
    for (const auto& c : cases) {
        RecordPool& pool = RecordPool::shared(c.bytes);
        EXPECT_EQ(pool.record_bytes(), c.record) << c.bytes;
        EXPECT_EQ(&pool, &RecordPool::shared(c.record)) << c.bytes;
    }
    EXPECT_NE(&RecordPool::shared(16), &RecordPool::shared(24));
    // Made once, whichever thread asks first.
    std::vector<RecordPool*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = &RecordPool::shared(56); });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), seen[0]), 8);
}

TEST(RecordPoolTest, RecordsAreAlignedAndApartAndComeBack) {
    RecordPool& pool = pool_of_16();
    // More than a slab's worth, so that several slabs are carved.
    const std::vector<void*> first = take_marked(pool, 5000, 7);
    std::set<std::uintptr_t> starts;
    for (void* r : first) {
        const auto at = reinterpret_cast<std::uintptr_t>(r);
        EXPECT_EQ(at % 16, 0u);
        starts.insert(at);
    }
    ASSERT_EQ(starts.size(), first.size());
    // No two records overlap: sorted starts lie a record apart at least.
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it)
        ASSERT_GE(*std::next(it) - *it, pool.record_bytes());
    EXPECT_TRUE(still_marked(pool, first, 7));
    for (void* r : first) pool.give(r);
    const std::vector<void*> again = take_marked(pool, first.size(), 9);
#if !defined(CALVIX_ADDRESS_SANITIZER)
    // What was given back is handed out again before more is cut from the
    // slabs: only the few cut for the thread's list but never taken join
    // them (a sanitizer build takes every record from the C allocator).
    const auto reused = std::count_if(again.begin(), again.end(), [&](void* r) {
        return starts.count(reinterpret_cast<std::uintptr_t>(r)) == 1;
    });
    EXPECT_GE(reused, static_cast<std::ptrdiff_t>(first.size()) - 64);
#endif
    for (void* r : again) pool.give(r);
    pool.give(nullptr);
}

TEST(RecordPoolTest, ThreadsTakeAndGiveEachOthersRecords) {
    RecordPool& pool = pool_of_24();
    constexpr int kThreads = 6;
    constexpr std::size_t kEach = 3000;
    std::vector<std::vector<void*>> taken(kThreads);
    // The records each thread holds on to from its rounds, with their marks.
    std::vector<std::vector<std::pair<void*, unsigned char>>> held(kThreads);
    std::vector<char> intact(kThreads, 0);
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Taking and giving back in rounds moves batches both ways.
                for (int round = 0; round < 3; ++round) {
                    const std::uint32_t mark = 100u * t + round;
                    std::vector<void*> some = take_marked(pool, kEach, mark);
                    if (!still_marked(pool, some, mark)) return;
                    for (std::size_t i = 0; i < some.size(); ++i) {
                        if (i % 2 == 0) {
                            pool.give(some[i]);
                        } else {
                            held[t].emplace_back(some[i],
                                                 static_cast<unsigned char>((mark + i) & 0xFF));
                        }
                    }
                }
                taken[t] = take_marked(pool, kEach, 50u + t);
                intact[t] = 1;
            });
        for (std::thread& th : threads) th.join();  // each ends holding its list
    }
    // What a thread held was never handed to another.
    for (int t = 0; t < kThreads; ++t) {
        for (const auto& [record, mark] : held[t]) {
            const auto* bytes = static_cast<const unsigned char*>(record);
            ASSERT_TRUE(std::all_of(bytes, bytes + pool.record_bytes(),
                                    [mark = mark](unsigned char b) { return b == mark; }))
                << t;
        }
        for (const auto& [record, mark] : held[t]) pool.give(record);
    }
    std::set<void*> all;
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_TRUE(intact[t]) << t;
        EXPECT_TRUE(still_marked(pool, taken[t], 50u + t)) << t;
        all.insert(taken[t].begin(), taken[t].end());
    }
    EXPECT_EQ(all.size(), std::size_t{kThreads} * kEach);
    // The records of ended threads are given back here, on another thread.
    std::thread([&] {
        for (void* r : all) pool.give(r);
    }).join();
    const std::vector<void*> later = take_marked(pool, 10, 1);
    for (void* r : later) pool.give(r);
}

}  // namespace
}  // namespace calvix
