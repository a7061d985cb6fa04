// ui/host/tests/spawn_program_test.cpp — a started program does not inherit
// the signals this process blocks or ignores, so a plain kill ends it.
#include "ui/host/spawn_program.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <string>

namespace calvix::ui {
namespace {

// The standard signals (1 to 31) of one mask line of /proc/<pid>/status
// ("SigBlk:"), bit n - 1 for signal n. The C library keeps two real-time
// signals of its own ignored in every process; they are left out.
std::uint64_t standard_signals(const std::string& status, const std::string& name) {
    const std::size_t at = status.find("\n" + name + ":");
    if (at == std::string::npos) return ~std::uint64_t{0};
    const std::size_t from = status.find_first_not_of(" \t", at + name.size() + 2);
    return std::stoull(status.substr(from, 16), nullptr, 16) & 0x7FFFFFFFu;
}

TEST(SpawnProgram, AStartedProgramBlocksAndIgnoresNoSignal) {
    // As the close-signal thread leaves the process: SIGINT and SIGTERM
    // blocked; and SIGHUP ignored, as a program started under nohup has it.
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &before), 0);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &previous), 0);

    const auto run = run_and_capture({"cat", "/proc/self/status"});

    sigaction(SIGHUP, &previous, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(run) << run.error();
    ASSERT_EQ(run->exit_status, 0);
    EXPECT_EQ(standard_signals(run->out, "SigBlk"), 0u) << run->out;
    EXPECT_EQ(standard_signals(run->out, "SigIgn"), 0u) << run->out;
}

}  // namespace
}  // namespace calvix::ui
