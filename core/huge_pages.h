// core/huge_pages.h — asking the kernel for large pages behind a big buffer
// that is about to be filled.
#pragma once

#include <cstddef>

namespace calvix {

// Advises the kernel to back the whole 2 MiB pages inside [data, data +
// bytes) with huge pages where it offers them on request: hundreds of
// megabytes written into new memory otherwise cost a fault per 4 KiB. Only
// advice: nothing changes when the kernel declines or the buffer is small.
void advise_huge_pages(const void* data, std::size_t bytes) noexcept;

}  // namespace calvix
