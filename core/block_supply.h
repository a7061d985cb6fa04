// core/block_supply.h — BlockSupply: fresh blocks of memory allocated and
// written on a thread of its own, a little ahead of a maker that fills many
// of them in a row.
//
// A block's first writing costs the kernel a fault for each page, as long as
// the copying into it or more when the machine is virtual; a maker that
// takes its blocks from here finds their pages mapped. The blocks are cut
// from runs of kRunBlocks, one allocation each: a block allocated on its own
// grew the allocator's heap of the supplier's thread a page at a time, one
// system call for every other block of two kilobytes, which took longer
// than the faults. A taken block is given back with release() on whatever
// thread; a run is freed with the last of its blocks, so one block that
// outlives the others keeps its whole run.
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
    static constexpr std::size_t kRunBlocks = 128;

    // A block taken: its memory (null for none) and how far it lies into
    // its run, which release() needs.
    struct Block {
        void* memory = nullptr;
        std::uint32_t run_offset = 0;
    };

    // Starts supplying blocks of `block_bytes` (a multiple of 16); without a
    // thread (none could be had), take() finds none.
    explicit BlockSupply(std::size_t block_bytes);
    BlockSupply(const BlockSupply&) = delete;
    BlockSupply& operator=(const BlockSupply&) = delete;
    // Stops the supplier and gives back the blocks not taken.
    ~BlockSupply();

    // A block made ahead, or none when none is ready.
    Block take() noexcept;
    // A block cut on the calling thread (the taker's) from a run of its
    // own, for when none is ready; none when no memory could be had.
    Block make_now() noexcept;

    // Gives back a block take() gave, of any supply (which may be gone).
    static void release(const Block& block) noexcept;

  private:
    struct Run;

    // Blocks cut one by one from runs allocated as they are needed, for one
    // thread; the blocks never handed out are given back at the end.
    class RunCutter {
      public:
        explicit RunCutter(std::size_t block_bytes) : block_bytes_(block_bytes) {}
        RunCutter(const RunCutter&) = delete;
        RunCutter& operator=(const RunCutter&) = delete;
        ~RunCutter();

        // The next block; none when no memory could be had.
        Block cut() noexcept;

      private:
        Block block_at(std::size_t i) const noexcept;

        const std::size_t block_bytes_;
        char* run_ = nullptr;
        std::size_t next_ = kRunBlocks;
    };

    void run() noexcept;
    void wake() noexcept;

    const std::size_t block_bytes_;
    std::array<Block, kAhead> ring_{};
    // Blocks taken and made so far: the ring holds those from taken_ on.
    std::atomic<std::size_t> taken_{0};
    std::atomic<std::size_t> made_{0};
    // Bumped to wake the supplier: by the taker each time it has emptied
    // half the ring, and at the end.
    std::atomic<std::uint32_t> wakes_{0};
    std::atomic<bool> stopping_{false};
    RunCutter own_{block_bytes_};  // the taker's
    std::jthread supplier_;        // last: joined before the rest goes
};

}  // namespace calvix
