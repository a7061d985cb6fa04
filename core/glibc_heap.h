// core/glibc_heap.h — whether glibc's allocator serves malloc in this
// program. What reads glibc's own figures (mallinfo2) or shapes its heap
// asks first: with a sanitizer's allocator or another one linked in its
// place (CALVIX_ALLOCATOR), glibc's heap stays empty and its figures would
// say nothing is held.
#pragma once

namespace calvix {

bool glibc_serves_malloc() noexcept;

}  // namespace calvix
