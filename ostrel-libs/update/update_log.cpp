// ostrel-libs/update/update_log.cpp — the log handler slot.
#include "ostrel-libs/update/update_log.h"

#include <atomic>
#include <cstdio>

namespace ostrel::update {
namespace {
// Keeps one process-wide handler in an atomic slot, so it can be swapped while other threads log;
// a null slot sends lines to standard error.
std::atomic<LogHandler> installed{nullptr};
}

void set_log_handler(LogHandler handler) noexcept {
    installed.store(handler);
}

void log_line(LogLevel level, std::string_view target, std::string_view message) {
    // Loaded once, so the pointer tested is the pointer called.
    if (LogHandler h = installed.load()) {
        h(level, target, message);
        return;
    }
    const char* name = level == LogLevel::Error  ? "ERROR"
                       : level == LogLevel::Warn ? "WARN "
                                                 : "INFO ";
    // A string_view need not end in a null, hence the explicit lengths.
    std::fprintf(stderr, "%s %.*s: %.*s\n", name, static_cast<int>(target.size()), target.data(),
                 static_cast<int>(message.size()), message.data());
}

}  // namespace ostrel::update
