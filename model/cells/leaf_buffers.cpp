// model/cells/leaf_buffers.cpp — the buffers kept per thread for band leaves.
#include "model/cells/leaf_buffers.h"

#include <array>
#include <new>

#include "core/sanitizer_build.h"

namespace calvix::model::detail {

namespace {

// Buffers from this size on are kept (below it the C allocator's thread cache
// serves requests without its slow path) …
constexpr std::size_t kKeptFrom = 1024;
// … up to the slots of a full leaf (256 cells of 24 bytes).
constexpr std::size_t kKeptUpTo = 8192;
// So a thread keeps at most 64 KB.
constexpr std::size_t kKeptBuffers = 8;

#if defined(CALVIX_ADDRESS_SANITIZER)
// Under the address sanitizer every buffer is freed at once, so a use after
// free is still caught.
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif

struct Kept {
    void* buffer = nullptr;
    std::size_t bytes = 0;
};

struct KeptBuffers {
    std::array<Kept, kKeptBuffers> kept{};
    // The place a buffer given back to a full list takes (its buffer freed).
    std::size_t next = 0;

    ~KeptBuffers();
};

thread_local KeptBuffers t_kept;
// Set once the thread's list is gone: leaves freed later in the thread's
// exit (by objects destroyed after it) free their buffers at once.
thread_local bool t_kept_gone = false;

KeptBuffers::~KeptBuffers() {
    for (Kept& k : kept)
        if (k.buffer) ::operator delete(k.buffer, k.bytes);
    t_kept_gone = true;
}

bool keeps(std::size_t bytes) noexcept {
    return kKeep && bytes >= kKeptFrom && bytes <= kKeptUpTo && !t_kept_gone;
}

}  // namespace

void* take_leaf_buffer(std::size_t bytes) {
    if (keeps(bytes)) {
        for (Kept& k : t_kept.kept) {
            if (k.buffer && k.bytes == bytes) {
                void* buffer = k.buffer;
                k = Kept{};
                return buffer;
            }
        }
    }
    return ::operator new(bytes);
}

void give_leaf_buffer(void* buffer, std::size_t bytes) noexcept {
    if (buffer == nullptr) return;
    if (!keeps(bytes)) {
        ::operator delete(buffer, bytes);
        return;
    }
    KeptBuffers& list = t_kept;
    for (Kept& k : list.kept) {
        if (!k.buffer) {
            k = Kept{buffer, bytes};
            return;
        }
    }
    // Full: the buffer takes the place of one kept before, in turn.
    Kept& replaced = list.kept[list.next];
    list.next = (list.next + 1) % kKeptBuffers;
    ::operator delete(replaced.buffer, replaced.bytes);
    replaced = Kept{buffer, bytes};
}

}  // namespace calvix::model::detail
