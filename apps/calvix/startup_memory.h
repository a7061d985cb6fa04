// apps/calvix/startup_memory.h — the program under an address-space limit
// (ulimit -v): the allocator fitted to it before any thread starts, the
// refusal to open the window in too little of it, and the message when
// start-up runs out of memory.
//
// Such a limit counts address space reserved, not memory used. The C
// library reserves 64 MiB for the heap of each thread that allocates, the
// renderer starts a thread per processor and the program threads of its
// own, so on a machine of 16 processors some 2 GiB goes to reservations
// never filled; under a limit that is what runs out first. And the software
// renderer does not survive running out of memory while the window is
// made (it crashes), so the room for it is checked before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calvix::app {

// Under a finite address-space limit, few thread heaps: threads share them
// instead of each reserving its own. Without a limit nothing changes. Call
// it before any thread starts.
void fit_allocator_to_address_limit() noexcept;

// The address space the window needs on this machine, in bytes: the
// renderer's share grows with its threads, one per usable processor.
std::uint64_t window_address_space_bytes() noexcept;

// Why the window cannot be opened in the address space the limit leaves,
// naming both amounts; none without a limit or with room enough. `limit`
// and `held`: the limit and the address space the process holds, in bytes
// (counted as at least what a start holds at this point: threads that have
// not allocated yet reserve their heaps later).
std::optional<std::string> window_memory_refusal(std::uint64_t limit, std::uint64_t held);
// The same for this process now.
std::optional<std::string> window_memory_refusal();

// What the Error line says when start-up runs out of memory.
inline constexpr std::string_view kStartOutOfMemoryText =
    "there is not enough memory to start Tessary. Close other programs, or raise the "
    "address-space limit (ulimit -v), and try again.";

}  // namespace calvix::app
