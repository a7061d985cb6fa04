// core/huge_pages.h — asking the kernel for large pages behind a big buffer
// that is about to be filled, or for its pages before the filling reaches them,
// and for the heap that millions of small blocks are about to fill.
#pragma once

#include <cstddef>

namespace calvix {

// The size of the huge pages asked for (x86-64's and arm64's usual one).
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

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

// Reserves room in `vector` (a std::vector) for `size` elements, its
// storage advised into huge pages before the filling first writes it: for
// the large tables of a pass or a command over a million cells.
template <class Vector>
void reserve_in_huge_pages(Vector& vector, std::size_t size) {
    vector.reserve(size);
    advise_huge_pages(vector.data(), vector.capacity() * sizeof(typename Vector::value_type));
}

// Resizes `vector` to `size` elements, copies of `fill`, the same way.
template <class Vector, class T = typename Vector::value_type>
void resize_in_huge_pages(Vector& vector, std::size_t size, const T& fill = T{}) {
    reserve_in_huge_pages(vector, size);
    vector.resize(size, fill);
}

// While it lives, the small blocks the calling thread allocates, up to
// about `bytes` of them, come from heap memory advised into huge pages: a
// sheet of millions of cells is read into tens of thousands of blocks, and
// the fresh heap they take otherwise costs a fault per 4 KiB, some tenth of
// the reading. Made where such a wave of blocks is about to start, with its
// expected size (a hint: what is not used is given back as it ends, and
// what is needed beyond it comes as before).
//
// Only on the program's main thread, whose blocks come from the heap that
// grows at its end (another thread's come from heaps of their own), with
// glibc's allocator, no address-space limit (the reserve counts against
// it), at least kLeast bytes, and four times as much memory free: short of
// free memory, a huge page's first touch waits for the kernel to reclaim
// and compact, far longer than the small pages' faults; otherwise it does
// nothing. The blocks hold and live as they would without it: only where
// they lie, and the pages under them, change.
class HugePageHeapAhead {
  public:
    static constexpr std::size_t kLeast = std::size_t{16} << 20;
    static constexpr std::size_t kMost = std::size_t{1} << 30;

    explicit HugePageHeapAhead(std::size_t bytes) noexcept;
    ~HugePageHeapAhead();
    HugePageHeapAhead(const HugePageHeapAhead&) = delete;
    HugePageHeapAhead& operator=(const HugePageHeapAhead&) = delete;

    // The bytes of fresh heap set aside (0 when nothing was).
    std::size_t reserved() const noexcept { return reserved_; }

  private:
    // The block that ends the reserve, held until the end: below it the
    // reserve is one free block the allocator carves from, which it would
    // otherwise give straight back to the system as the heap's free end.
    void* fence_ = nullptr;
    std::size_t reserved_ = 0;
};

}  // namespace calvix
