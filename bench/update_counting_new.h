// bench/update_counting_new.h — a replacement for the global operator new
// that counts, while `counting_heap` is on for the calling thread, how many
// allocations it made and how many bytes they asked for. Included by one
// translation unit of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace ostrel::update::bench {

inline thread_local bool counting_heap = false;
inline std::atomic<std::size_t> heap_bytes{0}, heap_allocations{0};

}  // namespace ostrel::update::bench

void* operator new(std::size_t n) {
    if (ostrel::update::bench::counting_heap) {
        ostrel::update::bench::heap_bytes += n;
        ++ostrel::update::bench::heap_allocations;
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
