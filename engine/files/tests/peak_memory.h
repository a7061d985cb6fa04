// engine/files/tests/peak_memory.h — the peak resident memory of the test
// process over a stretch of a test, and the skip of such measures under the
// sanitizers, whose shadow memory and quarantine hide what the process
// itself holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/sanitizer_build.h"

#if defined(CALVIX_ADDRESS_SANITIZER) || defined(CALVIX_THREAD_SANITIZER)
#define SKIP_UNDER_SANITIZERS() \
    GTEST_SKIP() << "the sanitizers' own memory hides what the process itself holds"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

namespace calvix::engine {

// A field of /proc/self/status given in kB, in bytes.
inline std::uint64_t status_bytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field)) return std::stoull(line.substr(field.size())) * 1024;
    return 0;
}

// The peak resident memory from its construction on, above what the
// process held then.
class PeakSince {
  public:
    PeakSince() {
        // Resets the process's peak to what it holds now.
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = status_bytes("VmRSS:");
    }
    std::uint64_t bytes() const {
        const std::uint64_t peak = status_bytes("VmHWM:");
        return peak > start_ ? peak - start_ : 0;
    }

  private:
    std::uint64_t start_ = 0;
};

}  // namespace calvix::engine
