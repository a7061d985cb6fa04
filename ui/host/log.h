// ui/host/log.h — the process's one logger: a filter per target, one line
// per record, every line echoed to standard error, early lines held until
// the log file opens, and the log file itself with three generations and a
// per-run size cap.
//
// Every subsystem of the program reports through log_message (or the
// log_error … log_trace shorthands) with a target naming where the record
// comes from ("calvix_engine::sample", "Tessary::graphics"). Records more
// verbose than the most verbose level the filter lets through are dropped
// before anything is formatted. Times in the lines are UTC; core's clock is
// the user's local time and is not used here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ui/limits.h"

namespace calvix::ui {

// From most to least severe; Off only as a filter level.
enum class LogLevel : std::uint8_t { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE" ("OFF" for Off).
std::string_view level_name(LogLevel level) noexcept;
// "off", "error", "warn", "info", "debug", "trace" in any letter case.
std::optional<LogLevel> parse_level_name(std::string_view text) noexcept;

// The environment variable holding the filter.
inline constexpr const char* kLogEnvVar = "CALVIX_LOG";
// The filter when the variable is unset or blank.
inline constexpr std::string_view kDefaultLogFilter = "warn,calvix*=info";

// A per-target maximum level; a name ending in "*" is a prefix pattern.
struct LogDirective {
    std::string name;
    LogLevel level = LogLevel::Off;

    friend bool operator==(const LogDirective&, const LogDirective&) = default;
};

struct LogFilter {
    std::vector<LogDirective> directives;  // in the order written
    LogLevel default_level = LogLevel::Error;

    // The most verbose level any record may pass with.
    LogLevel max_level() const noexcept;
};

// Reads a filter text: comma-separated pieces, each a level name (the
// default level), "target=level", or a bare target (that target at trace).
// Pieces that don't read are skipped.
LogFilter parse_log_filter(std::string_view text);

// Whether a record of `level` for `target` passes `filter`.
bool filter_allows(const LogFilter& filter, LogLevel level, std::string_view target) noexcept;

// One log line, line feed included: UTC timestamp with milliseconds (the
// epoch when `utc_millis` is empty or out of range), level padded to five,
// the thread name in brackets, "target:" and the message less one trailing
// line feed.
std::string format_log_line(std::optional<std::int64_t> utc_millis, LogLevel level,
                            std::string_view thread, std::string_view target,
                            std::string_view message);

// Where lines go. Guarded by the logger's mutex.
struct LogSink {
    static constexpr std::size_t kMaxPending = kMaxPendingLogLines;
    static constexpr std::uint64_t kDefaultLimit = kDefaultLogLimitBytes;

    std::FILE* file = nullptr;
    std::vector<std::string> pending;  // held until the file opens
    std::uint64_t dropped = 0;         // not held: pending was full (saturating)
    std::uint64_t written = 0;         // bytes written to the file in this run
    std::uint64_t limit = kDefaultLimit;
    bool stopped = false;  // no more file writing and no more holding

    LogSink() = default;
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;
    ~LogSink();
};

// Appends one line to the file under the size cap (the caller holds the
// logger's mutex). Past the cap a notice is written instead and the file
// receives nothing more; a failed write closes the file and stops it.
void write_log_file(LogSink& sink, std::string_view line);

// The milliseconds since 1970-01-01 00:00 UTC, or nothing when unreadable.
using UtcClock = std::optional<std::int64_t> (*)();
std::optional<std::int64_t> system_utc_millis() noexcept;

struct Logger {
    explicit Logger(LogFilter filter_in, UtcClock clock_in = &system_utc_millis)
        : filter(std::move(filter_in)), clock(clock_in) {}

    LogFilter filter;
    UtcClock clock;
    bool echo_to_stderr = true;  // the program's logger always echoes
    std::mutex mutex;            // guards sink
    LogSink sink;
};

bool log_enabled(const Logger& logger, LogLevel level, std::string_view target) noexcept;
// Filters, formats, echoes and writes (or holds) one record.
void log_record(Logger& logger, LogLevel level, std::string_view target, std::string_view message);

// Rotates calvix.1.log to calvix.2.log and calvix.log to calvix.1.log in
// `folder` (created, 0700), opens a fresh calvix.log and writes the held
// lines to it. The path of the file, or "{folder}: {system error}".
[[nodiscard]] calvix::Expected<std::filesystem::path, std::string> open_log_file(
    Logger& logger, const std::filesystem::path& folder);
// No log file will come: held lines are dropped and no more are held.
void discard_pending_lines(Logger& logger);

// Installs the process's logger with the filter of CALVIX_LOG (the default
// filter when unset or blank). Nothing when one is already installed.
Logger* init_logging();
// The installed logger, or nullptr.
Logger* installed_logger() noexcept;

// The facade: logs through the installed logger; nothing without one.
void log_message(LogLevel level, std::string_view target, std::string_view message);
inline void log_error(std::string_view target, std::string_view message) {
    log_message(LogLevel::Error, target, message);
}
inline void log_warn(std::string_view target, std::string_view message) {
    log_message(LogLevel::Warn, target, message);
}
inline void log_info(std::string_view target, std::string_view message) {
    log_message(LogLevel::Info, target, message);
}
inline void log_debug(std::string_view target, std::string_view message) {
    log_message(LogLevel::Debug, target, message);
}

// Names the calling thread in log lines ("print-submit", "control-conn").
// An unnamed thread shows as "main" on the process's main thread, else "?".
void set_log_thread_name(std::string_view name);
std::string current_log_thread_name();

}  // namespace calvix::ui
