// ostrel-libs/update/update_log.h — where the updater's log lines go. The
// library knows no logger of its own: the program installs a handler (its
// logger); without one, lines go to standard error. Tests install one to
// read the lines back.
#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel::update {

enum class LogLevel : std::uint8_t { Error = 1, Warn = 2, Info = 3 };

using LogHandler = void (*)(LogLevel level, std::string_view target, std::string_view message);

void set_log_handler(LogHandler handler) noexcept;
void log_line(LogLevel level, std::string_view target, std::string_view message);

}  // namespace ostrel::update
