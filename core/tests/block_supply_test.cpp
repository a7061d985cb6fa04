// core/tests/block_supply_test.cpp — tests of BlockSupply: the blocks made
// ahead are whole, distinct and the taker's to free, the supplier goes on
// making them as they are taken, and an end at any point frees the rest
// (the sanitizer build tells a leak or a double free).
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
// reason; null when none comes.
void* next_block(BlockSupply& supply) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        if (void* block = supply.take()) return block;
        std::this_thread::yield();
    }
    return nullptr;
}

TEST(BlockSupply, GoesOnMakingBlocksAsTheyAreTaken) {
    BlockSupply supply(kBytes);
    std::set<void*> seen;
    std::vector<void*> taken;
    // Several times what the supplier makes before it waits for the taker:
    // it must be woken each time the ring empties.
    for (std::size_t i = 0; i < BlockSupply::kAhead * 5 + 3; ++i) {
        void* block = next_block(supply);
        ASSERT_NE(block, nullptr) << "no block " << i;
        ASSERT_TRUE(seen.insert(block).second) << "block " << i << " given twice";
        // Every byte is the taker's.
        std::memset(block, static_cast<int>(i & 0xFF), kBytes);
        taken.push_back(block);
    }
    for (void* block : taken) ::operator delete(block);
}

TEST(BlockSupply, EndsAtAnyPointAndFreesWhatWasNotTaken) {
    for (const std::size_t take :
         {std::size_t{0}, std::size_t{1}, BlockSupply::kAhead, BlockSupply::kAhead * 2 + 1}) {
        std::vector<void*> taken;
        {
            BlockSupply supply(kBytes);
            for (std::size_t i = 0; i < take; ++i) {
                void* block = next_block(supply);
                ASSERT_NE(block, nullptr) << take;
                taken.push_back(block);
            }
            // Time for the supplier to fill the ring and wait for the
            // taker: the end must wake it.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (void* block : taken) ::operator delete(block);
    }
}

}  // namespace
}  // namespace calvix
