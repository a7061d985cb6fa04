// core/huge_pages.cpp — huge-page advice for big buffers, and the heap set
// aside in huge pages for a wave of small blocks.
#include "core/huge_pages.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "core/glibc_heap.h"

#ifdef __linux__
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace calvix {

void advise_huge_pages(const void* data, std::size_t bytes) noexcept {
#ifdef __linux__
    constexpr std::uintptr_t kHuge = kHugePageBytes;
    if (bytes < 2 * kHuge) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void prefault_for_writing(const void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // Kernels before 5.14 refuse the request; they are not asked again.
    static std::atomic<bool> refused{false};
    if (bytes == 0 || refused.load(std::memory_order_relaxed)) return;
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = begin & ~(page - 1);
    const std::uintptr_t last = (begin + bytes + page - 1) & ~(page - 1);
    const int saved_errno = errno;
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) != 0 &&
        errno == EINVAL)
        refused.store(true, std::memory_order_relaxed);
    errno = saved_errno;
#else
    (void)data;
    (void)bytes;
#endif
}

namespace {

#ifdef __linux__
// The blocks the reserve is grown with: below the least size (128 KiB) at
// which glibc maps a block apart from the heap, header and all, so that each
// comes from the heap's end, and as large as that allows: each costs a page
// fault and every other one a call to grow the heap (about 30 microseconds
// a megabyte in all).
constexpr std::size_t kHeapStep = (std::size_t{128} << 10) - 64;

bool heap_ahead_possible() noexcept {
    static const bool possible = [] {
        rlimit limit{};
        const bool unlimited =
            ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur == RLIM_INFINITY;
        return unlimited && glibc_serves_malloc();
    }();
    return possible && ::gettid() == ::getpid();
}

// The system's free memory in bytes (MemFree: not what reclaiming would
// free), or 0 when it cannot be read.
std::uint64_t free_memory_bytes() noexcept {
    std::FILE* const info = std::fopen("/proc/meminfo", "re");
    if (info == nullptr) return 0;
    char line[128];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, info) != nullptr)
        if (std::sscanf(line, "MemFree: %llu kB", &kib) == 1) break;
    std::fclose(info);
    return static_cast<std::uint64_t>(kib) * 1024;
}
#endif

}  // namespace

HugePageHeapAhead::HugePageHeapAhead(std::size_t bytes) noexcept {
#ifdef __linux__
    if (bytes < kLeast || !heap_ahead_possible()) return;
    bytes = std::min(bytes, kMost);
    if (free_memory_bytes() / 4 < bytes) return;
    // Room for as many steps again taken from free space inside the heap.
    const std::size_t most_steps = 2 * (bytes / kHeapStep) + 64;
    std::vector<void*> steps;
    try {
        steps.reserve(most_steps);
    } catch (const std::bad_alloc&) {
        return;
    }
    char* const start = static_cast<char*>(::sbrk(0));
    if (start == reinterpret_cast<char*>(-1)) return;
    // The first blocks may come from free space inside the heap; the rest
    // grow its end. A heap that cannot grow (its end is taken) stops it at
    // the most steps.
    char* end = start;
    while (static_cast<std::size_t>(end - start) < bytes && steps.size() < most_steps) {
        void* const step = std::malloc(kHeapStep);
        if (step == nullptr) break;
        steps.push_back(step);
        end = static_cast<char*>(::sbrk(0));
        // A block above the heap's end was mapped apart (glibc told to map
        // blocks this large): the heap does not grow this way.
        if (static_cast<char*>(step) >= end) break;
    }
    const auto highest = std::max_element(steps.begin(), steps.end(),
                                          [](void* a, void* b) { return std::less<>{}(a, b); });
    char* const top = highest == steps.end() ? nullptr : static_cast<char*>(*highest);
    if (top != nullptr && top > start && top < end) {
        fence_ = top;
        reserved_ = static_cast<std::size_t>(top - start);
        advise_huge_pages(start, reserved_);
        *highest = nullptr;
    }
    for (void* step : steps) std::free(step);
    // The steps' headers touched a page in every step: the kernel maps a
    // huge page only where a 2 MiB range has no small ones yet. Below the
    // fence the steps are one free block now, whose own header lies in the
    // first step and whose size the fence repeats: what lies between is
    // nothing the allocator reads, and its pages are dropped.
    if (fence_ != nullptr) {
        constexpr std::uintptr_t kHuge = kHugePageBytes;
        const std::uintptr_t first =
            (reinterpret_cast<std::uintptr_t>(start) + kHeapStep + kHuge - 1) & ~(kHuge - 1);
        const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(fence_) - 64) & ~(kHuge - 1);
        if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
#else
    (void)bytes;
#endif
}

HugePageHeapAhead::~HugePageHeapAhead() {
    std::free(fence_);
}

}  // namespace calvix
