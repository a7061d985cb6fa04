// core/huge_pages.cpp — huge-page advice for big buffers.
#include "core/huge_pages.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace calvix {

void advise_huge_pages(const void* data, std::size_t bytes) noexcept {
#ifdef __linux__
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // From 4 MiB on, at least one whole aligned 2 MiB page lies inside the range, wherever it
    // starts.
    if (bytes < 2 * kHuge) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up and end down, so memory outside the buffer is not advised: 6 MiB starting at
    // address 3 MiB gives 4 to 8 MiB.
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
    // Relaxed order is enough, as the flag guards no other data; a thread that misses it just
    // makes one more refused call.
    if (bytes == 0 || refused.load(std::memory_order_relaxed)) return;
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounded outwards here, since populating keeps contents: with 4096-byte pages, 4000 bytes at
    // 5000 give 4096 to 12288.
    const std::uintptr_t first = begin & ~(page - 1);
    const std::uintptr_t last = (begin + bytes + page - 1) & ~(page - 1);
    const int saved_errno = errno;
    // Only EINVAL stops later attempts; other failures may be particular to this range or moment.
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) != 0 &&
        errno == EINVAL)
        refused.store(true, std::memory_order_relaxed);
    errno = saved_errno;
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace calvix
