// core/record_pool.cpp — the slabs, the shared list and each thread's own lists.
#include "core/record_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <new>

#include "core/sanitizer_build.h"

namespace calvix {

namespace {

#if defined(CALVIX_ADDRESS_SANITIZER)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Pools are few (one per kind of record): each has its place in every
// thread's array of lists.
constexpr std::size_t kMaxPools = 16;
std::atomic<std::size_t> g_pools{0};

// A record size as pools keep it: a multiple of 8, at least 16.
constexpr std::size_t rounded_size(std::size_t bytes) noexcept {
    return bytes < 16 ? 16 : (bytes + 7) & ~std::size_t{7};
}

}  // namespace

struct RecordPool::Cache {
    RecordPool* pool = nullptr;
    Free* head = nullptr;
    std::size_t count = 0;
};

// Every thread's lists, given back to their pools as the thread ends.
struct PoolThreadLists {
    std::array<RecordPool::Cache, kMaxPools> caches{};
    ~PoolThreadLists();
};

namespace {
thread_local PoolThreadLists t_lists;
// Set once this thread's lists are gone: what it gives back after that (from
// another thread-local's destructor) goes straight to the shared list.
thread_local bool t_lists_gone = false;
}  // namespace

PoolThreadLists::~PoolThreadLists() {
    for (RecordPool::Cache& c : caches)
        if (c.pool != nullptr && c.head != nullptr) c.pool->spill(c, true);
    t_lists_gone = true;
}

RecordPool::RecordPool(std::size_t bytes) noexcept
    : bytes_(rounded_size(bytes)), index_(g_pools.fetch_add(1, std::memory_order_relaxed)) {
    assert(index_ < kMaxPools);
}

RecordPool& RecordPool::shared(std::size_t bytes) {
    assert(bytes >= 1 && bytes <= kSharedUpTo);
    // Classes of 16, 24, … 64 bytes, each made on first use.
    static constexpr std::size_t kClasses = kSharedUpTo / 8 - 1;
    static std::array<std::atomic<RecordPool*>, kClasses> pools{};
    const std::size_t rounded = rounded_size(bytes);
    std::atomic<RecordPool*>& slot = pools[rounded / 8 - 2];
    RecordPool* pool = slot.load(std::memory_order_acquire);
    if (pool != nullptr) return *pool;
    static std::mutex making;
    const std::lock_guard hold(making);
    pool = slot.load(std::memory_order_acquire);
    if (pool == nullptr) {
        pool = new RecordPool(rounded);
        slot.store(pool, std::memory_order_release);
    }
    return *pool;
}

RecordPool::Cache& RecordPool::cache() {
    Cache& c = t_lists.caches[index_];
    c.pool = this;
    return c;
}

void* RecordPool::take() {
    if (!kPooled || index_ >= kMaxPools) return ::operator new (bytes_, std::align_val_t{16});
    if (t_lists_gone) {
        Cache alone;
        alone.pool = this;
        refill(alone);
        Free* f = alone.head;
        alone.head = f->next;
        --alone.count;
        if (alone.head != nullptr) spill(alone, true);
        return f;
    }
    Cache& c = cache();
    if (c.head == nullptr) refill(c);
    Free* f = c.head;
    c.head = f->next;
    --c.count;
    return f;
}

void RecordPool::give(void* record) noexcept {
    if (record == nullptr) return;
    if (!kPooled || index_ >= kMaxPools) {
        ::operator delete (record, bytes_, std::align_val_t{16});
        return;
    }
    Free* f = static_cast<Free*>(record);
    if (t_lists_gone) {
        f->next = nullptr;
        const std::lock_guard hold(lock_);
        f->next_chain = shared_;
        shared_ = f;
        return;
    }
    Cache& c = cache();
    f->next = c.head;
    c.head = f;
    if (++c.count > 2 * kBatch) spill(c, false);
}

void RecordPool::refill(Cache& c) {
    Free* chain = nullptr;
    char* carved = nullptr;
    std::size_t n = 0;
    {
        const std::lock_guard hold(lock_);
        if (shared_ != nullptr) {
            chain = shared_;
            shared_ = chain->next_chain;
        } else {
            if (static_cast<std::size_t>(carve_end_ - carve_) < bytes_) {
                slabs_.reserve(slabs_.size() + 1);
                void* slab = ::operator new (kSlabBytes, std::align_val_t{64});
                slabs_.push_back(slab);
                carve_ = static_cast<char*>(slab);
                carve_end_ = carve_ + kSlabBytes;
            }
            n = std::min(kBatch, static_cast<std::size_t>(carve_end_ - carve_) / bytes_);
            carved = carve_;
            carve_ += n * bytes_;
        }
    }
    // The chain is counted, or the carved records linked, with the lock let
    // go: the lock is held only to take or put one chain.
    if (chain != nullptr) {
        Free* last = chain;
        std::size_t count = 1;
        for (; last->next != nullptr; last = last->next) ++count;
        last->next = c.head;
        c.head = chain;
        c.count += count;
        return;
    }
    for (std::size_t i = n; i-- > 0;) {
        Free* f = reinterpret_cast<Free*>(carved + i * bytes_);
        f->next = c.head;
        c.head = f;
    }
    c.count += n;
}

void RecordPool::spill(Cache& c, bool all) noexcept {
    // The chain is cut off the thread's list before the lock is taken.
    Free* first = c.head;
    Free* last = first;
    std::size_t n = 1;
    const std::size_t want = all ? c.count : kBatch;
    while (n < want && last->next != nullptr) {
        last = last->next;
        ++n;
    }
    c.head = last->next;
    c.count -= n;
    last->next = nullptr;
    const std::lock_guard hold(lock_);
    first->next_chain = shared_;
    shared_ = first;
}

}  // namespace calvix
