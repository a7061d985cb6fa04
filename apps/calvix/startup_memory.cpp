// apps/calvix/startup_memory.cpp — the address-space limit, read from the
// system, and what the program does within it at start-up.
#include "apps/calvix/startup_memory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "core/usable_processors.h"

namespace calvix::app {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// Thread heaps under a limit: the main one and a few shared by the others.
constexpr int kLimitedArenas = 4;
// What the window takes whatever the machine (the renderer and its
// compiler, the thread heaps above, the toolkit, the fonts, the first
// frames), and what each processor adds (a renderer thread and a worker of
// the program's own, each with its 8 MiB stack), beyond what the process
// holds before the window (some 160 MB, see below). Measured on the software renderer under
// a virtual display, the program started twice at each limit: on 2
// processors it failed at 600 MB and ran from 620 MB, on 8 at 700 MB and from
// 710 MB, on 15 at 800 MB and from 825 MB. Short of that, the window's start
// fails inside the graphics stack in ways the program cannot catch: the
// renderer's compiler ends the process, the context's creation corrupts the
// heap, or the window opens and never presents a frame. The figures below
// keep some 30 MB above the least that ran.
constexpr std::uint64_t kWindowBaseBytes = 460 * kMiB;
constexpr std::uint64_t kWindowPerProcessorBytes = 16 * kMiB;
// What the process holds before the window at the least, as the window's
// need above is counted from. The allocator reserves a thread's heap (64
// MiB) when the thread first allocates, so what is held at the check
// differs from one start to the next by one such heap or two: counted as
// held at that moment, a start that had reserved less passed the check and
// failed later when its threads caught up.
constexpr std::uint64_t kHeldBeforeWindowBytes = 160 * kMiB;
// The renderer starts at most this many threads.
constexpr unsigned kRendererThreadsMax = 32;

// The soft address-space limit, or none when there is none.
std::optional<std::uint64_t> address_space_limit() noexcept {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

// The address space the process holds now, in bytes.
std::uint64_t address_space_held() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

void fit_allocator_to_address_limit() noexcept {
    if (address_space_limit()) (void)::mallopt(M_ARENA_MAX, kLimitedArenas);
}

std::uint64_t window_address_space_bytes() noexcept {
    return kWindowBaseBytes +
           kWindowPerProcessorBytes * std::min(usable_processors(), kRendererThreadsMax);
}

std::optional<std::string> window_memory_refusal(std::uint64_t limit, std::uint64_t held) {
    const std::uint64_t needed = window_address_space_bytes();
    const std::uint64_t before = std::max(held, kHeldBeforeWindowBytes);
    const std::uint64_t left = limit > before ? limit - before : 0;
    if (left >= needed) return std::nullopt;
    return "there is not enough memory to open the window: the address-space limit leaves " +
           std::to_string(left / kMiB) + " MB, and the window needs about " +
           std::to_string(needed / kMiB) +
           " MB on this machine. Raise the limit (ulimit -v) or close other programs, and try "
           "again.";
}

std::optional<std::string> window_memory_refusal() {
    const auto limit = address_space_limit();
    if (!limit) return std::nullopt;
    return window_memory_refusal(*limit, address_space_held());
}

}  // namespace calvix::app
