// The room the window needs under an address-space limit, and the refusal
// that names what the limit leaves and what the window needs.
#include "apps/calvix/startup_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace calvix::app {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

TEST(StartupMemory, TheWindowIsRefusedOnlyWhereTheLimitLeavesTooLittle) {
    const std::uint64_t needed = window_address_space_bytes();
    EXPECT_GE(needed, 320 * kMiB);
    const struct {
        std::uint64_t limit, held;
        bool refused;
    } cases[] = {
        {needed + 100 * kMiB, 100 * kMiB, false},     // exactly the room needed
        {needed + 100 * kMiB - 1, 100 * kMiB, true},  // a byte short
        {50 * kMiB, 100 * kMiB, true},                // already past the limit
        {std::uint64_t{1} << 40, 100 * kMiB, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window_memory_refusal(c.limit, c.held).has_value(), c.refused) << c.limit;
    EXPECT_EQ(window_memory_refusal(300 * kMiB, 100 * kMiB),
              "there is not enough memory to open the window: the address-space limit leaves 200 "
              "MB, and the window needs about " +
                  std::to_string(needed / kMiB) +
                  " MB on this machine. Raise the limit (ulimit -v) or close other programs, and "
                  "try again.");
    EXPECT_NE(window_memory_refusal(50 * kMiB, 100 * kMiB)->find("leaves 0 MB"), std::string::npos);
}

}  // namespace
}  // namespace calvix::app
