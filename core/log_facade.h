// core/log_facade.h — the logging facade every layer reports through: a
// record is a severity, a module-path target ("calvix_engine::sample") and a
// message. The program installs its logger as the handler at start-up (the
// filter, the line format and the log file are the logger's); without one,
// records go to standard error as "WARN  target: message".
#pragma once

#include <cstdint>
#include <string_view>

namespace calvix {

enum class LogSeverity : std::uint8_t { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

using LogHandler = void (*)(LogSeverity severity, std::string_view target,
                            std::string_view message);

// Installs the process's handler (nullptr: back to standard error).
void set_log_handler(LogHandler handler) noexcept;

void log_event(LogSeverity severity, std::string_view target, std::string_view message);

}  // namespace calvix
