// apps/calvix/tests/program_env.h — what the tests that start the real
// program share: finding a program on PATH, the environment a child runs
// with, and the launcher of a virtual display of its own.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "test_support/test_paths.h"

extern char** environ;

namespace calvix::app::testing {

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The command that runs the rest of its arguments on a virtual X display of
// their own (scripts/virtual_display.sh, as `launcher -s SERVER_ARGS COMMAND
// ...`): the server chooses a free display number itself and stops when the
// command ends, so the program tests can run in parallel, and beside another
// checkout's, without sharing or racing for a display.
inline std::string virtual_display() {
    return std::string(calvix::test_paths::source_root()) + "/scripts/virtual_display.sh";
}

// Whether the virtual display can start here; when not, the tests that need
// it are skipped with this reason.
inline bool virtual_display_available() {
    return on_path("Xvfb") && on_path("xauth");
}
inline constexpr const char* kNoVirtualDisplay = "Xvfb or xauth is not installed";

// The process's environment with these changes: a value sets, nullopt
// removes.
inline std::vector<std::string> environment_with(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = entry.starts_with("ASAN_OPTIONS=");
        for (const auto& [name, value] : changes)
            changed = changed || entry.starts_with(name + "=");
        if (!changed) env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    // Under the sanitizer build, the window system's and the GL driver's own
    // allocations still held at exit are not the program's leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                  "detect_leaks=0");
    return env;
}

}  // namespace calvix::app::testing
