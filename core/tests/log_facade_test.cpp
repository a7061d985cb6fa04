// Tests of the logging facade's handler slot.
#include "core/log_facade.h"

#include <gtest/gtest.h>

#include <string>

namespace calvix {
namespace {

// Checks both routes of log_event: to an installed handler, which leaves the record as text in
// g_seen, and to stderr when none is set.
std::string g_seen;

TEST(LogFacade, RecordsReachTheInstalledHandler) {
    set_log_handler([](LogSeverity s, std::string_view target, std::string_view message) {
        g_seen = std::to_string(static_cast<int>(s)) + " " + std::string(target) + " " +
                 std::string(message);
    });
    log_event(LogSeverity::Warn, "calvix_engine::sample", "step failed");
    // A null handler restores the stderr route; g_seen keeping its old text below shows that the
    // lambda is no longer called.
    set_log_handler(nullptr);
    EXPECT_EQ(g_seen, "2 calvix_engine::sample step failed");
    testing::internal::CaptureStderr();
    log_event(LogSeverity::Info, "t", "to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "INFO  t: to stderr\n");
    EXPECT_EQ(g_seen, "2 calvix_engine::sample step failed");
}

}  // namespace
}  // namespace calvix
