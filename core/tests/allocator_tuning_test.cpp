// Large buffers stay in mappings of their own once the allocator is tuned,
// even after a larger one was freed.
#include "core/allocator_tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// A sanitizer brings an allocator of its own, which the C library's settings
// and figures do not describe.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CALVIX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CALVIX_OWN_ALLOCATOR 1
#endif
#endif

namespace calvix {
namespace {

#if defined(__GLIBC__)
// The bytes the allocator holds in mappings of their own.
std::size_t mapped_bytes() {
    return mallinfo2().hblkhd;
}

TEST(AllocatorTuning, ABufferOfAMegabyteIsMappedAfterALargerOneWasFreed) {
#ifdef CALVIX_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator is not the C library's";
#endif
    keep_large_buffers_apart();
    // Freed, a 16 MB buffer would otherwise raise the bound past a megabyte.
    void* large = std::malloc(std::size_t{16} << 20);
    ASSERT_NE(large, nullptr);
    std::memset(large, 1, 4096);
    std::free(large);
    const std::size_t before = mapped_bytes();
    void* buffer = std::malloc(std::size_t{1} << 20);
    ASSERT_NE(buffer, nullptr);
    EXPECT_GE(mapped_bytes(), before + (std::size_t{1} << 20));
    std::free(buffer);
    EXPECT_EQ(mapped_bytes(), before);
}
#endif

}  // namespace
}  // namespace calvix
