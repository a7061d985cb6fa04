// core/huge_pages.h — asking the kernel for large pages behind a big buffer
// that is about to be filled, or for its pages before the filling reaches them.
#pragma once

#include <cstddef>

namespace calvix {

// Advises the kernel to back the whole 2 MiB pages inside [data, data +
// bytes) with huge pages where it offers them on request: hundreds of
// megabytes written into new memory otherwise cost a fault per 4 KiB. Only
// advice: nothing changes when the kernel declines or the buffer is small.
void advise_huge_pages(const void* data, std::size_t bytes) noexcept;

// Faults in the pages that overlap [data, data + bytes) for writing, in one
// call, instead of one fault per 4 KiB page as the writing reaches them: in
// new memory those faults cost more than the writing. Their contents stay as
// they are. Only advice: nothing changes when the kernel lacks the call.
void prefault_for_writing(const void* data, std::size_t bytes) noexcept;

// Resizes `vector` (a std::vector) to `size` elements, copies of `fill`,
// its storage advised into huge pages before the filling first writes it:
// for the large scratch tables of a command over a million rows.
template <class Vector, class T = typename Vector::value_type>
void resize_in_huge_pages(Vector& vector, std::size_t size, const T& fill = T{}) {
    vector.reserve(size);
    advise_huge_pages(vector.data(), vector.capacity() * sizeof(T));
    vector.resize(size, fill);
}

}  // namespace calvix
