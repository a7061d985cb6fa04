// core/block_supply.h — BlockSupply: fresh blocks of memory allocated and
// written on a thread of its own, a little ahead of a maker that fills many
// of them in a row.
//
// A block's first writing costs the kernel a fault for each page, as long as
// the copying into it or more when the machine is virtual; a maker that
// takes its blocks from here finds their pages mapped. Each block is an
// allocation of `::operator new` like any other: it is freed with
// `::operator delete` on whatever thread, and a maker that finds none ready
// allocates its own.
//
// One thread takes the blocks; the supplier stays at most kAhead blocks
// ahead of it, so an early end leaves little made for nothing.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace calvix {

class BlockSupply {
  public:
    static constexpr std::size_t kAhead = 128;

    // Starts supplying blocks of `block_bytes`; without a thread (none could
    // be had), take() finds none.
    explicit BlockSupply(std::size_t block_bytes);
    BlockSupply(const BlockSupply&) = delete;
    BlockSupply& operator=(const BlockSupply&) = delete;
    // Stops the supplier and frees the blocks not taken.
    ~BlockSupply();

    // A block made ahead, or null when none is ready.
    void* take() noexcept;

  private:
    void run() noexcept;
    void wake() noexcept;

    const std::size_t block_bytes_;
    std::array<void*, kAhead> ring_{};
    // Blocks taken and made so far: the ring holds those from taken_ on.
    std::atomic<std::size_t> taken_{0};
    std::atomic<std::size_t> made_{0};
    // Bumped to wake the supplier: by the taker each time it has emptied
    // half the ring, and at the end.
    std::atomic<std::uint32_t> wakes_{0};
    std::atomic<bool> stopping_{false};
    std::jthread supplier_;  // last: joined before the rest goes
};

}  // namespace calvix
