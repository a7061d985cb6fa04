// model/cells/leaf_buffers.h — where a band leaf keeps its cell slots: an
// allocator that hands a freed buffer of a few kilobytes to the next request
// of the very same size on the same thread.
//
// Every edit of a shared leaf copies the leaf, and every undo step that
// expires frees the copy an edit made a hundred steps before: one buffer of
// up to 8 KB comes and goes per edit. Requests that large take the C
// allocator's slow path, which first merges every small free chunk and sorts
// them into its bins; after a one-cell edit that cost more than the copy of
// the leaf itself. Kept buffers skip it. Small buffers go straight to the
// global operator new, whose thread caches serve them well.
#pragma once

#include <cstddef>

namespace calvix::model::detail {

// A buffer of `bytes` (a kept one when there is one of that size).
void* take_leaf_buffer(std::size_t bytes);
// Gives back a buffer take_leaf_buffer made with the same `bytes`; it is
// kept for a later request or freed.
void give_leaf_buffer(void* buffer, std::size_t bytes) noexcept;

template <class T>
struct LeafBufferAllocator {
    using value_type = T;

    LeafBufferAllocator() noexcept = default;
    template <class U>
    LeafBufferAllocator(const LeafBufferAllocator<U>&) noexcept {}  // NOLINT: as allocators are

    T* allocate(std::size_t n) { return static_cast<T*>(take_leaf_buffer(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_leaf_buffer(p, n * sizeof(T)); }

    // Any buffer may go back through any of them.
    friend bool operator==(const LeafBufferAllocator&, const LeafBufferAllocator&) noexcept {
        return true;
    }
};

}  // namespace calvix::model::detail
