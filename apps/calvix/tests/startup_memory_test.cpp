// The room the window needs under an address-space limit, and the refusal
// that names what the limit leaves and what the window needs.
#include "apps/calvix/startup_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace calvix::app {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// What a start holds before the window at the least: a start that holds less
// at the check (its threads' heaps not reserved yet) is counted as holding
// that much, since it will.
constexpr std::uint64_t kHeldAtLeast = 160 * kMiB;

TEST(StartupMemory, TheWindowIsRefusedOnlyWhereTheLimitLeavesTooLittle) {
    const std::uint64_t needed = window_address_space_bytes();
    // Measured with the software renderer: on 2 processors the window failed
    // under a limit of 600 MB, with 160 MB held before it.
    EXPECT_GE(needed, 460 * kMiB);
    const struct {
        std::uint64_t limit, held;
        bool refused;
    } cases[] = {
        {needed + 200 * kMiB, 200 * kMiB, false},     // exactly the room needed
        {needed + 200 * kMiB - 1, 200 * kMiB, true},  // a byte short
        {needed + kHeldAtLeast, 100 * kMiB, false},   // held less than a start will
        {needed + kHeldAtLeast - 1, 100 * kMiB, true},
        {needed + kHeldAtLeast - 1, 0, true},
        {50 * kMiB, 200 * kMiB, true},  // already past the limit
        {std::uint64_t{1} << 40, 100 * kMiB, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_memory_refusal(c.limit, c.held).has_value(), c.refused)
            << c.limit << " " << c.held;
    EXPECT_EQ(window_memory_refusal(500 * kMiB, 200 * kMiB),
              "there is not enough memory to open the window: the address-space limit leaves 300 "
              "MB, and the window needs about " +
                  std::to_string(needed / kMiB) +
                  " MB on this machine. Raise the limit (ulimit -v) or close other programs, and "
                  "try again.");
    EXPECT_NE(window_memory_refusal(50 * kMiB, 100 * kMiB)->find("leaves 0 MB"), std::string::npos);
}

}  // namespace
}  // namespace calvix::app
