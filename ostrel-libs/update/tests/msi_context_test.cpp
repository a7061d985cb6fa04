// ostrel-libs/update/tests/msi_context_test.cpp — the time-limited runner,
// with /bin/sh children.
#include "ostrel-libs/update/src/msi_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::update {
namespace {

// Runs short shell scripts through run_with_time_limit and checks the output or error text that
// comes back. The sh helper fixes the shell and the label, which opens the generic failure texts,
// so each test supplies only a script and a limit.
calvix::Expected<std::string, std::string> sh(const std::string& script,
                                              std::chrono::milliseconds limit) {
    std::vector<std::string> argv{"/bin/sh", "-c", script};
    return run_with_time_limit(argv, "Windows installation lookup", limit);
}

TEST(TimeLimitedRun, OutcomesOfTheChild) {
    struct Case {
        const char* script;
        bool ok;
        const char* text;
    } cases[] = {
        {"printf 'PerUser'; echo noise >&2", true, "PerUser"},
        {"echo '  query broke  ' >&2; exit 3", false, "query broke"},
        {"exit 1", false, "Windows installation lookup failed (exit code: 1)"},
        {"read line; echo \"[$line]\"", true, "[]\n"},  // standard input is empty
    };
    // Success returns standard output untouched, newline included, without the error stream.
    // Failure returns the trimmed error stream, or the exit code when that is empty.
    for (const auto& c : cases) {
        auto r = sh(c.script, std::chrono::seconds(5));
        ASSERT_EQ(r.has_value(), c.ok) << c.script;
        EXPECT_EQ(c.ok ? *r : r.error(), c.text) << c.script;
    }
}

TEST(TimeLimitedRun, ChildIsKilledAtTheLimit) {
    // With exec, sleep takes over the shell's process, so the child to kill is the sleeper itself.
    // The message counts whole seconds: 300 ms reads as 0.
    auto r = sh("echo $$ > /dev/null; exec sleep 30", std::chrono::milliseconds(300));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Windows installation lookup didn't finish within 0 seconds");
    auto again = sh("exec sleep 30", std::chrono::seconds(1));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "Windows installation lookup didn't finish within 1 seconds");
}

TEST(TimeLimitedRun, MissingProgram) {
    std::vector<std::string> argv{"/nonexistent/tool"};
    auto r = run_with_time_limit(argv, "lookup", std::chrono::seconds(1));
    ASSERT_FALSE(r);
    // Only the start is compared, as the reason in the parentheses comes from the system.
    EXPECT_TRUE(r.error().starts_with("couldn't start lookup (")) << r.error();
}

}  // namespace
}  // namespace ostrel::update
