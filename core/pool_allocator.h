// core/pool_allocator.h — PoolAllocator: an allocator for node containers
// (std::map, std::set) that takes each node from a RecordPool of the node's
// size.
//
// A map of a few hundred thousand entries made in a row, from the C
// allocator, has its nodes spread among whatever else was allocated
// meanwhile: each walk along it and its destruction meet a node a cache line
// apart from the last, and a node freed on another thread than the one that
// made it takes that arena's lock. From a pool the nodes lie back to back in
// the order they were made, and cost their own size (see record_pool.h).
// Anything larger than one node (no node container asks for it) comes from
// the C allocator.
#pragma once

#include <cstddef>
#include <memory>

#include "core/record_pool.h"

namespace calvix {

template <class T>
class PoolAllocator {
  public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1) return static_cast<T*>(pool().take());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1)
            pool().give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }

    // Stateless: any two give back each other's nodes.
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) noexcept { return true; }

  private:
    // The program's pool of the node's size, or one for the nodes of this
    // type when they are larger, made on first use and never destroyed (a
    // pool outlives every thread that may give records back).
    static RecordPool& pool() {
        if constexpr (sizeof(T) <= RecordPool::kSharedUpTo) {
            return RecordPool::shared(sizeof(T));
        } else {
            static RecordPool* const made = new RecordPool(sizeof(T));
            return *made;
        }
    }
};

}  // namespace calvix
