// core/allocator_tuning.h — how the process's allocator keeps large buffers:
// set once at the start of a program that opens large files.
#pragma once

namespace calvix {

// Keeps buffers from a quarter megabyte up in mappings of their own, each
// given back to the system when it is freed. Left to itself the C library
// raises that bound to the size of the largest such buffer freed so far, so
// that after one large part of a file has been read and let go, buffers up
// to that size come from the heap and stay with the process once freed: an
// opening of a file of long texts held a fifth more memory at its end than
// it uses. Call before any thread starts.
void keep_large_buffers_apart() noexcept;

}  // namespace calvix
