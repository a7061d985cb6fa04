// core/record_pool.h — RecordPool: small records of one size carved from large
// slabs, for the kinds a workbook holds by the million.
//
// The C allocator adds 8 bytes to every chunk and rounds it up to 16, so a
// 16-byte record costs 32 and a 40-byte one 48. A pool keeps records of one
// size back to back in 64 KB slabs instead: a record costs its own size
// (rounded up to 8).
//
// Any thread may take and give back records. Each thread keeps the records it
// gave back in a short list of its own and trades them with the pool's shared
// list in batches, under a lock held for one step a batch, so that a million
// takes or gives lock about fifteen thousand times and seldom wait. Slabs are
// never returned to the system: what a closed workbook gave back serves the
// next one. In a build with the address sanitizer every record comes from the
// C allocator, so that its checks see each one.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace calvix {

class RecordPool {
  public:
    // Records of `bytes` bytes (rounded up to a multiple of 8, at least 16),
    // each aligned to 8 (to 16 when the size is a multiple of 16). A pool is
    // made with new and never destroyed, so that a thread still running as
    // the program ends may give records back; at most sixteen are made.
    explicit RecordPool(std::size_t bytes) noexcept;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // The program's one pool for records of `bytes` bytes, shared by every
    // kind of record of that size: 1 to kSharedUpTo bytes, in steps of 8.
    static constexpr std::size_t kSharedUpTo = 64;
    static RecordPool& shared(std::size_t bytes);

    // A record's storage, uninitialised; throws std::bad_alloc.
    void* take();
    // Gives back storage that take() gave (null is ignored).
    void give(void* record) noexcept;

    std::size_t record_bytes() const noexcept { return bytes_; }

  private:
    // A record while it is free. The shared list is a stack of chains, each
    // a thread's batch linked by `next`, its first record holding the chain
    // below it: taking or giving a batch under the lock is one step.
    struct Free {
        Free* next;
        Free* next_chain;
    };
    // A thread's own list of one pool's records, kept among the thread's
    // lists of every pool (record_pool.cpp).
    struct Cache;
    friend struct PoolThreadLists;
    static constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
    // A thread trades this many records with the shared list at a time.
    static constexpr std::size_t kBatch = 64;

    Cache& cache();
    // Fills the calling thread's empty list with up to a batch of records.
    void refill(Cache& cache);
    // Moves a batch of the calling thread's records to the shared list (all
    // of them when `all`).
    void spill(Cache& cache, bool all) noexcept;

    std::size_t bytes_;
    std::size_t index_;  // this pool's place among every thread's lists
    std::mutex lock_;
    Free* shared_ = nullptr;  // the chain on top
    char* carve_ = nullptr;   // the unused end of the newest slab
    char* carve_end_ = nullptr;
    std::vector<void*> slabs_;
};

}  // namespace calvix
