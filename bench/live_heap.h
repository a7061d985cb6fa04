// bench/live_heap.h — the bytes a benchmark program holds on the heap right
// now, and the bytes and allocations it has asked for, counted by replacing the global operator new
// and delete (by the allocator's usable size, so a free subtracts what its allocation added).
//
// The replacements are definitions, not inline: include this header in the
// one source file of a benchmark program and nowhere else.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace calvix::bench {

inline std::atomic<std::int64_t> g_live_bytes{0};
// Every byte allocated so far (frees do not subtract).
inline std::atomic<std::int64_t> g_allocated_bytes{0};
// Every allocation made so far, however small.
inline std::atomic<std::int64_t> g_allocations{0};
// The most live bytes since the last reset_peak_heap_bytes.
inline std::atomic<std::int64_t> g_peak_bytes{0};

inline void* counted_alloc(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
    const std::int64_t live = g_live_bytes.fetch_add(size, std::memory_order_relaxed) + size;
    g_allocated_bytes.fetch_add(size, std::memory_order_relaxed);
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::int64_t peak = g_peak_bytes.load(std::memory_order_relaxed);
    while (live > peak &&
           !g_peak_bytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

inline void counted_free(void* p) noexcept {
    if (!p) return;
    g_live_bytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)),
                           std::memory_order_relaxed);
    std::free(p);
}

// Live heap bytes now.
inline std::int64_t live_heap_bytes() noexcept {
    return g_live_bytes.load();
}

// The most live heap bytes since the last reset (or the start).
inline std::int64_t peak_heap_bytes() noexcept {
    return g_peak_bytes.load();
}
// Starts a new peak from the live bytes now.
inline void reset_peak_heap_bytes() noexcept {
    g_peak_bytes.store(g_live_bytes.load());
}

// Bytes allocated since the program started.
inline std::int64_t allocated_heap_bytes() noexcept {
    return g_allocated_bytes.load();
}

// Allocations made since the program started.
inline std::int64_t heap_allocations() noexcept {
    return g_allocations.load();
}

}  // namespace calvix::bench

void* operator new(std::size_t n) {
    return calvix::bench::counted_alloc(n);
}
void* operator new[](std::size_t n) {
    return calvix::bench::counted_alloc(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return calvix::bench::counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    calvix::bench::counted_free(p);
}
void operator delete[](void* p) noexcept {
    calvix::bench::counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    calvix::bench::counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    calvix::bench::counted_free(p);
}
