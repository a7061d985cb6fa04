// core/block_supply.cpp — making blocks ahead of their taker.
#include "core/block_supply.h"

#include <unistd.h>

#include <new>
#include <system_error>

namespace calvix {

namespace {

// The supplier, once the ring is full, sleeps until its taker has emptied
// this much of it: a wake for every block taken would cost the taker a
// system call each.
constexpr std::size_t kRefill = BlockSupply::kAhead / 2;

std::size_t page_bytes() noexcept {
    static const long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

}  // namespace

BlockSupply::BlockSupply(std::size_t block_bytes) : block_bytes_(block_bytes) {
    try {
        supplier_ = std::jthread([this] { run(); });
    } catch (const std::system_error&) {
        // No supplier: the taker allocates its own.
    }
}

BlockSupply::~BlockSupply() {
    stopping_.store(true, std::memory_order_relaxed);
    wake();
    if (supplier_.joinable()) supplier_.join();
    const std::size_t made = made_.load(std::memory_order_acquire);
    for (std::size_t i = taken_.load(std::memory_order_relaxed); i < made; ++i)
        ::operator delete(ring_[i % kAhead]);
}

void* BlockSupply::take() noexcept {
    const std::size_t taken = taken_.load(std::memory_order_relaxed);
    if (made_.load(std::memory_order_acquire) == taken) return nullptr;
    void* block = ring_[taken % kAhead];
    taken_.store(taken + 1, std::memory_order_release);
    if ((taken + 1) % kRefill == 0) wake();
    return block;
}

void BlockSupply::wake() noexcept {
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
}

void BlockSupply::run() noexcept {
    const std::size_t page = page_bytes();
    std::size_t made = 0;
    while (!stopping_.load(std::memory_order_relaxed)) {
        if (made - taken_.load(std::memory_order_acquire) >= kAhead) {
            // Full: wait for the taker to empty half the ring, or for the
            // end. The wakes are read before the count they tell of, so a
            // wake after the count was read ends the wait at once.
            while (true) {
                const std::uint32_t wakes = wakes_.load(std::memory_order_acquire);
                if (stopping_.load(std::memory_order_relaxed) ||
                    made - taken_.load(std::memory_order_acquire) <= kAhead - kRefill)
                    break;
                wakes_.wait(wakes, std::memory_order_acquire);
            }
            continue;
        }
        auto* block = static_cast<volatile char*>(::operator new(block_bytes_, std::nothrow));
        if (block == nullptr) return;
        // A byte written in every page the block touches maps them all.
        for (std::size_t at = 0; at < block_bytes_; at += page) block[at] = 0;
        block[block_bytes_ - 1] = 0;
        ring_[made % kAhead] = const_cast<char*>(block);
        made_.store(++made, std::memory_order_release);
    }
}

}  // namespace calvix
