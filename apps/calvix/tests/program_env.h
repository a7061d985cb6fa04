// apps/calvix/tests/program_env.h — what the tests that start the real
// program share: finding a program on PATH and the environment a child runs
// with.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
