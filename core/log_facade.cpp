// core/log_facade.cpp — the handler slot and the standard-error fallback.
#include "core/log_facade.h"

#include <atomic>
#include <cstdio>

namespace calvix {

namespace {

// Routes each record to one process-wide handler, or prints it to standard error while the slot is
// null. The slot is atomic, so it can be swapped while other threads log.
std::atomic<LogHandler> g_handler{nullptr};

const char* severity_name(LogSeverity s) noexcept {
    switch (s) {
        case LogSeverity::Error:
            return "ERROR";
        case LogSeverity::Warn:
            return "WARN ";
        case LogSeverity::Info:
            return "INFO ";
        case LogSeverity::Debug:
            return "DEBUG";
        case LogSeverity::Trace:
            return "TRACE";
    }
    return "?    ";
}

}  // namespace

void set_log_handler(LogHandler handler) noexcept {
    g_handler.store(handler);
}

void log_event(LogSeverity severity, std::string_view target, std::string_view message) {
    // Loaded once into a local: a second load for the call could see null if set_log_handler ran
    // in between.
    if (const LogHandler handler = g_handler.load()) {
        handler(severity, target, message);
        return;
    }
    // A string_view need not end in a zero byte, so the precision bounds each one.
    std::fprintf(stderr, "%s %.*s: %.*s\n", severity_name(severity),
                 static_cast<int>(target.size()), target.data(), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace calvix
