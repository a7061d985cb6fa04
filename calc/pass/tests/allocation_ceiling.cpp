// calc/pass/tests/allocation_ceiling.cpp — the replaced global operator new and
// delete behind AllocationCeiling and refuse_next_allocation (they serve the
// whole test executable; with neither set they only forward to malloc and
// free).
#include "calc/pass/tests/allocation_ceiling.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> g_ceiling{std::numeric_limits<std::size_t>::max()};
std::atomic<std::size_t> g_refused{0};
thread_local bool t_refuse_next = false;

}  // namespace

// Every unaligned form is replaced, so that no block is made by one
// allocator and released by another (the sanitizers check that they match).
namespace {

void* allocate(std::size_t bytes) noexcept {
    if (t_refuse_next || bytes > g_ceiling.load(std::memory_order_relaxed)) {
        t_refuse_next = false;
        g_refused.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void* allocate_or_throw(std::size_t bytes) {
    if (void* p = allocate(bytes)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t bytes) {
    return allocate_or_throw(bytes);
}
void* operator new[](std::size_t bytes) {
    return allocate_or_throw(bytes);
}
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
    return allocate(bytes);
}
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
    return allocate(bytes);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace calvix::calc::testing {

AllocationCeiling::AllocationCeiling(std::size_t max_bytes) noexcept
    : before_(g_ceiling.exchange(max_bytes)), refused_at_start_(g_refused.load()) {}

AllocationCeiling::~AllocationCeiling() {
    g_ceiling.store(before_);
}

std::size_t AllocationCeiling::refused() const noexcept {
    return g_refused.load() - refused_at_start_;
}

void refuse_next_allocation(bool refuse) noexcept {
    t_refuse_next = refuse;
}

}  // namespace calvix::calc::testing
