// ostrel-libs/update/tests/log_capture.h — reads the updater's log lines
// back while a test runs.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ostrel-libs/update/update_log.h"

namespace ostrel::update::testing {

// Collects log lines in one list shared by the whole process. The constructor empties it and
// installs record as handler, which appends a line per message until the destructor removes it.
// Captures must not overlap, since a second one clears the first one's lines.
class LogCapture {
  public:
    LogCapture() {
        std::lock_guard lock(mutex());
        lines().clear();
        set_log_handler(&record);
    }
    ~LogCapture() { set_log_handler(nullptr); }
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex());
        // Leaves the list empty, so a later call returns only newer lines.
        return std::exchange(lines(), {});
    }

  private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> v;
        return v;
    }
    static void record(LogLevel level, std::string_view target, std::string_view message) {
        std::lock_guard lock(mutex());
        // Warn, target "a" and message "b" give "warn a: b".
        lines().push_back(std::string(level == LogLevel::Warn   ? "warn "
                                      : level == LogLevel::Info ? "info "
                                                                : "error ") +
                          std::string(target) + ": " + std::string(message));
    }
};

}  // namespace ostrel::update::testing
