// core/profile_switch.cpp — the kept answer to "is CALVIX_PROFILE set".
#include "core/profile_switch.h"

#include <atomic>
#include <cstdlib>

namespace calvix {

namespace {

// -1 until the environment is read, then 0 or 1.
std::atomic<int> g_profiling{-1};

int read_environment() noexcept {
    return std::getenv("CALVIX_PROFILE") != nullptr ? 1 : 0;
}

}  // namespace

bool profiling_enabled() noexcept {
    int state = g_profiling.load(std::memory_order_relaxed);
    if (state < 0) {
        state = read_environment();
        g_profiling.store(state, std::memory_order_relaxed);
    }
    return state == 1;
}

void reread_profile_switch() noexcept {
    g_profiling.store(read_environment(), std::memory_order_relaxed);
}

}  // namespace calvix
