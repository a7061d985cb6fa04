// core/block_supply.cpp — making blocks ahead of their taker, cut from runs.
#include "core/block_supply.h"

#include <new>
#include <system_error>

#include "core/huge_pages.h"

namespace calvix {

// The start of a run: the count of its blocks not yet given back, then the
// blocks.
struct BlockSupply::Run {
    std::atomic<std::uint32_t> left;
};

namespace {

// The supplier, once the ring is full, sleeps until its taker has emptied
// this much of it: a wake for every block taken would cost the taker a
// system call each.
constexpr std::size_t kRefill = BlockSupply::kAhead / 2;
// The blocks of a run start this far into it, each block as aligned as the
// allocation.
constexpr std::size_t kRunHead = 16;
static_assert(kRunHead >= sizeof(std::atomic<std::uint32_t>));
// The smallest page of the targets: a byte written this often reaches every
// page.
constexpr std::size_t kPageBytes = 4096;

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
        release(ring_[i % kAhead]);
}

BlockSupply::Block BlockSupply::take() noexcept {
    const std::size_t taken = taken_.load(std::memory_order_relaxed);
    if (made_.load(std::memory_order_acquire) == taken) return {};
    const Block block = ring_[taken % kAhead];
    taken_.store(taken + 1, std::memory_order_release);
    if ((taken + 1) % kRefill == 0) wake();
    return block;
}

void BlockSupply::release(const Block& block) noexcept {
    auto* run = reinterpret_cast<Run*>(static_cast<char*>(block.memory) - block.run_offset);
    // Acquire and release: the thread that frees the run is ordered after
    // every use of its blocks on the others.
    if (run->left.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    run->~Run();
    ::operator delete(run);
}

void BlockSupply::wake() noexcept {
    wakes_.fetch_add(1, std::memory_order_release);
    wakes_.notify_one();
}

BlockSupply::RunCutter::~RunCutter() {
    // The blocks of the last run never handed out.
    for (; next_ < kRunBlocks; ++next_) release(block_at(next_));
}

BlockSupply::Block BlockSupply::RunCutter::block_at(std::size_t i) const noexcept {
    const auto offset = static_cast<std::uint32_t>(kRunHead + i * block_bytes_);
    return Block{run_ + offset, offset};
}

BlockSupply::Block BlockSupply::RunCutter::cut() noexcept {
    if (next_ == kRunBlocks) {
        const std::size_t run_bytes = kRunHead + kRunBlocks * block_bytes_;
        auto* memory = static_cast<char*>(::operator new(run_bytes, std::nothrow));
        if (memory == nullptr) return {};
        // Every page mapped in one call rather than a fault each, and
        // written besides where the kernel lacks the call.
        prefault_for_writing(memory, run_bytes);
        volatile char* bytes = memory;
        for (std::size_t at = 0; at < run_bytes; at += kPageBytes) bytes[at] = 0;
        bytes[run_bytes - 1] = 0;
        new (memory) Run{kRunBlocks};
        run_ = memory;
        next_ = 0;
    }
    return block_at(next_++);
}

BlockSupply::Block BlockSupply::make_now() noexcept {
    return own_.cut();
}

void BlockSupply::run() noexcept {
    RunCutter cutter(block_bytes_);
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
        const Block block = cutter.cut();
        if (block.memory == nullptr) return;
        ring_[made % kAhead] = block;
        made_.store(++made, std::memory_order_release);
    }
}

}  // namespace calvix
