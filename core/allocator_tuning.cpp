// core/allocator_tuning.cpp — the allocator's bound for mapped buffers.
#include "core/allocator_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace calvix {

void keep_large_buffers_apart() noexcept {
#if defined(__GLIBC__)
    // Setting the bound also stops the library from moving it.
    constexpr int kMappedFrom = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

}  // namespace calvix
