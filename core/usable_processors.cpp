// core/usable_processors.cpp — the processors the process may be scheduled on.
#include "core/usable_processors.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace calvix {

namespace {

unsigned ask_usable_processors() noexcept {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

// Asked of the system once: a recalculation asks on every pass, and the
// system call was a measurable part of a one-cell edit.
unsigned usable_processors() noexcept {
    static const unsigned usable = ask_usable_processors();
    return usable;
}

}  // namespace calvix
