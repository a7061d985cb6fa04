// ostrel-libs/update/tests/stand_in_parent.h — a short-lived program the
// updater's tests start in place of the program that asked for an update.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/types.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace ostrel::update::testing {

// Starts `argv` (its first word the program's path): the process id, or 0
// with a test failure when it cannot start. No plan or finish may be given
// that 0: a plan takes it for this very process, a wait for process 0 waits
// for this process's whole group, and a signal to it reaches every process
// of the group, the test runner and the tests running beside this one.
inline pid_t start_stand_in_parent(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int e = posix_spawn(&pid, argv[0], nullptr, nullptr,
                                  const_cast<char* const*>(argv.data()), environ);
        e != 0) {
        ADD_FAILURE() << "the stand-in parent " << argv[0]
                      << " did not start: " << std::strerror(e);
        return 0;
    }
    return pid;
}

}  // namespace ostrel::update::testing
