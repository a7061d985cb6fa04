// core/tests/block_supply_test.cpp — tests of BlockSupply: the blocks made
// ahead are whole, distinct and the taker's to give back in any order, the
// supplier goes on making them as they are taken, and an end at any point
// frees the rest (the sanitizer build tells a leak or a double free).
#include "core/block_supply.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace calvix {
namespace {

constexpr std::size_t kBytes = 4096;

// The next block made, waiting for the supplier as long as it needs within
// reason; none when none comes.
BlockSupply::Block next_block(BlockSupply& supply) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        if (const BlockSupply::Block block = supply.take(); block.memory) return block;
        std::this_thread::yield();
    }
    return {};
}

TEST(BlockSupply, GoesOnMakingBlocksAsTheyAreTaken) {
    BlockSupply supply(kBytes);
    std::set<void*> seen;
    std::vector<BlockSupply::Block> taken;
    // Several times what the supplier makes before it waits for the taker
    // (it must be woken each time the ring empties), over several runs.
    // Every seventh block is cut at once on this thread instead.
    for (std::size_t i = 0; i < BlockSupply::kAhead * 5 + 3; ++i) {
        const BlockSupply::Block block = i % 7 == 3 ? supply.make_now() : next_block(supply);
        ASSERT_NE(block.memory, nullptr) << "no block " << i;
        ASSERT_TRUE(seen.insert(block.memory).second) << "block " << i << " given twice";
        // Every byte is the taker's.
        std::memset(block.memory, static_cast<int>(i & 0xFF), kBytes);
        taken.push_back(block);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(taken[i].memory);
        ASSERT_EQ(bytes[0], i & 0xFF) << "block " << i << " written by another";
        ASSERT_EQ(bytes[kBytes - 1], i & 0xFF) << "block " << i << " written by another";
    }
    // Given back out of order: a run goes with its last block.
    for (std::size_t i = 0; i < taken.size(); i += 2) BlockSupply::release(taken[i]);
    for (std::size_t i = 1; i < taken.size(); i += 2) BlockSupply::release(taken[i]);
}

TEST(BlockSupply, EndsAtAnyPointAndFreesWhatWasNotTaken) {
    for (const std::size_t take :
         {std::size_t{0}, std::size_t{1}, BlockSupply::kAhead, BlockSupply::kAhead * 2 + 1}) {
        std::vector<BlockSupply::Block> taken;
        {
            BlockSupply supply(kBytes);
            for (std::size_t i = 0; i < take; ++i) {
                const BlockSupply::Block block = next_block(supply);
                ASSERT_NE(block.memory, nullptr) << take;
                taken.push_back(block);
            }
            if (take > 0) taken.push_back(supply.make_now());
            // Time for the supplier to fill the ring and wait for the
            // taker: the end must wake it.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The runs outlive their supply while blocks of them are held.
        for (const BlockSupply::Block& block : taken) BlockSupply::release(block);
    }
}

}  // namespace
}  // namespace calvix
