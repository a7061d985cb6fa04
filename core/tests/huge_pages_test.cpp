// core/tests/huge_pages_test.cpp — the memory advice for big buffers leaves
// what they hold as it was, on whole pages, page edges and odd ranges alike,
// a table resized in huge pages holds what a plain resize gives, and the heap
// set aside in huge pages serves blocks as the heap does and is given back.
#include "core/huge_pages.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/glibc_heap.h"

namespace calvix {
namespace {

TEST(MemoryAdvice, BytesStayAsTheyWere) {
    constexpr std::size_t kSize = std::size_t{9} << 20;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kSize);
    for (std::size_t i = 0; i < kSize; ++i) buffer[i] = static_cast<std::uint8_t>(i * 7 + 1);
    struct Range {
        std::size_t from, bytes;
    };
    const Range ranges[] = {{0, kSize},          {1, 4'095},     {4'095, 2},
                            {12'345, 5'000'000}, {kSize - 1, 1}, {100, 0}};
    for (const auto& [from, bytes] : ranges) {
        prefault_for_writing(buffer.get() + from, bytes);
        advise_huge_pages(buffer.get() + from, bytes);
    }
    for (std::size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(buffer[i], static_cast<std::uint8_t>(i * 7 + 1)) << i;
}

TEST(MemoryAdvice, ResizedTableHoldsWhatAPlainResizeGives) {
    struct Case {
        const char* name;
        std::size_t before, after;  // elements held before, and the size asked
    };
    // Large enough for the advice, small, grown from a part and cut down.
    for (const Case c : {Case{"large", 0, std::size_t{3} << 20}, Case{"small", 0, 100},
                         Case{"grown", 1'000, std::size_t{1} << 20}, Case{"cut", 5'000, 10}}) {
        std::vector<std::uint32_t> table(c.before), plain(c.before);
        for (std::size_t i = 0; i < c.before; ++i)
            table[i] = plain[i] = static_cast<std::uint32_t>(i);
        resize_in_huge_pages(table, c.after, 7u);
        plain.resize(c.after, 7u);
        EXPECT_EQ(table, plain) << c.name;
        std::vector<double> zeros;
        resize_in_huge_pages(zeros, c.after);
        EXPECT_EQ(zeros, std::vector<double>(c.after)) << c.name;
    }
}

// Blocks of many sizes made while the reserve lives keep what is written in
// them after it ends, and freeing them all leaves a sound heap (glibc checks
// its blocks' headers as it frees and merges them, and ends the process on
// one that was overwritten or dropped): the reserve's pages given back below
// its fence must hold nothing the allocator reads.
TEST(HeapAheadInHugePages, BlocksKeepWhatTheyHoldAndTheReserveIsGivenBack) {
    if (!glibc_serves_malloc()) GTEST_SKIP() << "another allocator serves malloc";
    constexpr std::size_t kReserve = std::size_t{64} << 20;
    // The lists' own room is taken first: grown later, they would lie high
    // in the heap and hold it up.
    std::vector<unsigned char*> blocks;
    std::vector<std::size_t> sizes;
    blocks.reserve(200'000);
    sizes.reserve(200'000);
    const std::size_t arena_before = mallinfo2().arena;
    {
        const HugePageHeapAhead heap(kReserve);
        if (heap.reserved() == 0) GTEST_SKIP() << "no reserve here (memory or address limits)";
        EXPECT_GE(heap.reserved(), kReserve - (std::size_t{1} << 20));
        EXPECT_GE(mallinfo2().arena, arena_before + heap.reserved());
        // 40 MB in blocks of 24 bytes to 64 KiB: most of the reserve.
        std::size_t total = 0;
        for (std::size_t i = 0; total < (std::size_t{40} << 20); ++i) {
            ASSERT_LT(i, blocks.capacity());
            const std::size_t size = 24 + (i * 7919) % (i % 97 == 0 ? 65'536 : 900);
            auto* const block = static_cast<unsigned char*>(std::malloc(size));
            ASSERT_NE(block, nullptr);
            std::memset(block, static_cast<int>(i % 251), size);
            blocks.push_back(block);
            sizes.push_back(size);
            total += size;
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto want = static_cast<unsigned char>(i % 251);
        ASSERT_EQ(blocks[i][0], want) << i;
        ASSERT_EQ(blocks[i][sizes[i] - 1], want) << i;
    }
    // Every other block first, so that the freed ones cannot all merge with
    // the heap's end at once.
    for (std::size_t i = 0; i < blocks.size(); i += 2) std::free(blocks[i]);
    for (std::size_t i = 1; i < blocks.size(); i += 2) std::free(blocks[i]);
    // What was set aside and not used, and the blocks freed, go back to
    // the system: the heap is about as large as it was.
    malloc_trim(0);
    EXPECT_LT(mallinfo2().arena, arena_before + (std::size_t{8} << 20));
}

// A reserve below the least, or asked for on another thread (whose blocks
// come from a heap of its own), sets nothing aside.
TEST(HeapAheadInHugePages, NothingSetAsideWhereItCannotServe) {
    EXPECT_EQ(HugePageHeapAhead(HugePageHeapAhead::kLeast - 1).reserved(), 0u);
    std::size_t on_thread = 1;
    std::thread([&] { on_thread = HugePageHeapAhead(std::size_t{64} << 20).reserved(); }).join();
    EXPECT_EQ(on_thread, 0u);
}

}  // namespace
}  // namespace calvix
