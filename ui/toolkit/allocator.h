// ui/toolkit/allocator.h — the allocator the drawing library takes its
// memory through.
//
// Dear ImGui allocates with plain malloc unless told otherwise and writes
// into what it gets without looking: a refused allocation (a draw list of a
// million lines under an address-space limit) was a write through null and
// ended the process. Through this allocator no refusal reaches the library
// as null:
//  - a large block (a draw list or another buffer growing) refused throws
//    std::bad_alloc. The library grows its buffers before it changes what
//    they hold, so the frame is left as the frame loop can abandon it.
//  - a small block refused comes from a reserve set aside for it (1 MiB,
//    set aside again at the next frame's start), and the frame is failed
//    at its end (Context::end_frame throws std::bad_alloc).
//    The library is in the middle of its own bookkeeping there (a window
//    half begun, a clip rectangle not yet pushed), and a throw would leave
//    it in a state its frame's closing cannot undo. Only when the reserve is
//    spent too does a small refusal throw.
// Either way the frame loop drops the frame as it drops any frame that ran
// out of memory, with the memory message (ui/app/frame.h).
//
// The library keeps one allocator for the whole process, so this one is
// process-wide too. Every toolkit context installs it before it creates its
// ImGui context.
#pragma once

#include <cstddef>

namespace calvix::ui::toolkit {

// Where the allocator takes its bytes from (null where none are left) and
// gives them back.
struct RawMemory {
    void* (*allocate)(std::size_t bytes) noexcept = nullptr;
    void (*free)(void* block) noexcept = nullptr;
};

// Makes the drawing library allocate through the toolkit's allocator. Blocks
// allocated before by plain malloc are freed as before.
void install_toolkit_allocator() noexcept;

// Whether a refusal was served from the reserve since this was last asked.
bool take_reserve_used() noexcept;
// Sets a fresh reserve aside when the one in use has been drawn on and
// memory allows (the first one when there is none). The frame's start
// calls it.
void renew_reserve() noexcept;

// Replaces where the allocator takes its bytes from and gives them back
// (std::malloc and std::free where a member is null), and gives the memory
// it replaces: tests refuse allocations with it, benchmarks count them. Set
// it while no block of the library is live (before the first context, after
// the last), since blocks go back where the memory in force then says.
RawMemory set_raw_memory(RawMemory raw) noexcept;

}  // namespace calvix::ui::toolkit
