// engine/tests/heap_in_use.h — the bytes the test process holds on the heap,
// read from glibc's allocator, for the tests that bound what an edit keeps.
#pragma once

#include <malloc.h>

#include <cstdint>

#include "core/background_release.h"
#include "core/sanitizer_build.h"

namespace calvix::engine::test {

// The bytes in use on the heap now, once the release thread has let go of
// what it was handed; 0 when glibc's allocator does not serve malloc here
// (under a sanitizer), which the callers take as "skip the heap checks".
inline std::int64_t heap_in_use() {
#if defined(CALVIX_ADDRESS_SANITIZER) || defined(CALVIX_THREAD_SANITIZER)
    return 0;
#else
    wait_for_background_release();
    const struct mallinfo2 m = mallinfo2();
    return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#endif
}

}  // namespace calvix::engine::test
