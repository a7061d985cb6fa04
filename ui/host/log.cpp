// ui/host/log.cpp — the logger: filter, line format, held lines, the log
// file with rotation and its size cap, and the process-wide facade.
#include "ui/host/log.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/log_facade.h"
#include "core/unicode.h"
#include "ui/host/data_dir.h"
#include "ui/limits.h"

namespace calvix::ui {

namespace {

// Turns log calls into lines and delivers them to standard error and the log file. log_message
// rejects by the global maximum level, then log_record applies the per-target filter, formats the
// line, echoes it and, under the logger's mutex, writes it to the sink or holds it. init_logging
// has to run first, or messages vanish; open_log_file later replays the held lines, while
// discard_pending_lines gives up on a file. The sink's stopped flag ends both writing and holding.
std::string_view trim_ascii(std::string_view s) noexcept {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// "calvix*" matches whatever starts with "calvix", and a lone "*" matches every target. A plain
// name matches itself and its "::" children: "Tessary" covers "Tessary::graphics" but not
// "TessaryX".
bool directive_matches(const LogDirective& d, std::string_view target) noexcept {
    const std::string_view name = d.name;
    if (!name.empty() && name.back() == '*')
        return target.starts_with(name.substr(0, name.size() - 1));
    if (target == name) return true;
    return target.size() > name.size() + 1 && target.starts_with(name) &&
           target.substr(name.size(), 2) == "::";
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) noexcept {
    // Shifts the origin to 0000-03-01, so that the leap day is the last day of a counted year. Day
    // 0 becomes 719468.
    z += 719468;
    // An era is 400 years or 146097 days. The adjustment for negative z makes the division round
    // down instead of towards zero.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. For day 0, doe is 135080 and yoe is 369,
    // which gives the March-based year 1969.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and 153 days span five of them. Day 0 has doy 306, hence mp 10
    // and d 1.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next civil year: 1969 becomes 1970.
    if (m <= 2) ++y;
}

// Continues after partial writes and interrupted calls. Any other failure drops the rest silently,
// as there is nowhere left to report it.
void write_stderr(std::string_view line) noexcept {
    while (!line.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        line.remove_prefix(static_cast<std::size_t>(n));
    }
}

thread_local std::string t_thread_name;

bool is_main_thread() noexcept {
    // On Linux the main thread's id equals the process id.
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

std::atomic<Logger*> g_logger{nullptr};
// Off until init_logging stores the filter's maximum, so earlier records fail the first comparison
// in log_message.
std::atomic<std::uint8_t> g_max_level{static_cast<std::uint8_t>(LogLevel::Off)};

}  // namespace

std::string_view level_name(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Error:
            return "ERROR";
        case LogLevel::Warn:
            return "WARN";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Trace:
            return "TRACE";
        case LogLevel::Off:
            break;
    }
    return "OFF";
}

std::optional<LogLevel> parse_level_name(std::string_view text) noexcept {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"off", LogLevel::Off},   {"error", LogLevel::Error}, {"warn", LogLevel::Warn},
        {"info", LogLevel::Info}, {"debug", LogLevel::Debug}, {"trace", LogLevel::Trace}};
    for (const auto& [name, level] : kNames) {
        // Equal lengths are needed before text[i] is read below. White space is not trimmed here;
        // parse_log_filter does that.
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == name[i];
        }
        if (same) return level;
    }
    return std::nullopt;
}

LogLevel LogFilter::max_level() const noexcept {
    LogLevel most = default_level;
    // An upper bound over all targets: "warn,calvix*=info" gives Info, although other targets stop
    // at Warn.
    for (const auto& d : directives) most = std::max(most, d.level);
    return most;
}

LogFilter parse_log_filter(std::string_view text) {
    LogFilter filter;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = trim_ascii(text.substr(0, comma));
        if (!piece.empty()) {
            if (const std::size_t eq = piece.find('='); eq != std::string_view::npos) {
                const std::string_view name = trim_ascii(piece.substr(0, eq));
                const auto level = parse_level_name(trim_ascii(piece.substr(eq + 1)));
                // "=info" and "calvix=loud" are skipped without affecting the other pieces.
                if (!name.empty() && level)
                    filter.directives.push_back({std::string(name), *level});
            } else if (const auto level = parse_level_name(piece)) {
                // Of several bare levels the last one stands.
                filter.default_level = *level;
            } else {
                filter.directives.push_back({std::string(piece), LogLevel::Trace});
            }
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return filter;
}

bool filter_allows(const LogFilter& filter, LogLevel level, std::string_view target) noexcept {
    if (level == LogLevel::Off) return false;
    const LogDirective* best = nullptr;
    for (const auto& d : filter.directives) {
        // Longest name wins; on equal length the later one.
        if (directive_matches(d, target) && (!best || d.name.size() >= best->name.size()))
            best = &d;
    }
    // A matching directive replaces the default even when it is stricter. Under
    // "warn,calvix*=info" an Info record passes for "calvix_engine::sample" but not for "Tessary",
    // where 3 exceeds Warn's 2.
    const LogLevel allowed = best ? best->level : filter.default_level;
    return level <= allowed;
}

std::string format_log_line(std::optional<std::int64_t> utc_millis, LogLevel level,
                            std::string_view thread, std::string_view target,
                            std::string_view message) {
    std::int64_t ms = utc_millis.value_or(0);
    // An unusable time becomes the epoch, so the record is still logged.
    if (ms < 0 || ms > kMaxLogMillis) ms = 0;
    const std::int64_t days = ms / 86'400'000;
    // 86461234 ms is day 1 with 61234 ms left, printed as 00:01:01.234.
    const std::int64_t in_day = ms % 86'400'000;
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civil_from_days(days, year, month, day);
    if (message.ends_with('\n')) message.remove_suffix(1);
    char stamp[64];
    // "%s" needs a terminated string; level_name returns views of whole literals, so data() is
    // one.
    std::snprintf(
        stamp, sizeof stamp, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ %-5s ",
        static_cast<long long>(year), month, day, static_cast<long long>(in_day / 3'600'000),
        static_cast<long long>(in_day / 60'000 % 60), static_cast<long long>(in_day / 1000 % 60),
        static_cast<long long>(in_day % 1000), level_name(level).data());
    std::string line(stamp);
    // The 6 covers the fixed characters: "[", "] ", ": " and the line feed.
    line.reserve(line.size() + thread.size() + target.size() + message.size() + 6);
    line += '[';
    line += thread;
    line += "] ";
    line += target;
    line += ": ";
    line += message;
    line += '\n';
    return line;
}

LogSink::~LogSink() {
    if (file) std::fclose(file);
}

void write_log_file(LogSink& sink, std::string_view line) {
    if (sink.stopped || !sink.file) return;
    // Saturates instead of wrapping, so a huge line can't make the total look small and slip under
    // the limit.
    const std::uint64_t after =
        line.size() > UINT64_MAX - sink.written ? UINT64_MAX : sink.written + line.size();
    std::string notice;
    // A line that fills the file exactly still fits: with a limit of 100 and 90 written, 10 bytes
    // pass and an 11th brings the notice. The refused line itself is not written to the file.
    if (after > sink.limit) {
        sink.stopped = true;
        notice = "log file reached " + std::to_string(sink.limit) +
                 " bytes; later records go to standard error only\n";
        line = notice;
    } else {
        sink.written = after;
    }
    // Flushing after each line hands it to the system at once, so lines already logged survive a
    // crash of the process.
    if (std::fwrite(line.data(), 1, line.size(), sink.file) != line.size() ||
        std::fflush(sink.file) != 0) {
        std::fclose(sink.file);
        // The null pointer keeps the destructor from closing the file a second time.
        sink.file = nullptr;
        sink.stopped = true;
    }
}

std::optional<std::int64_t> system_utc_millis() noexcept {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool log_enabled(const Logger& logger, LogLevel level, std::string_view target) noexcept {
    return filter_allows(logger.filter, level, target);
}

void log_record(Logger& logger, LogLevel level, std::string_view target, std::string_view message) {
    if (!log_enabled(logger, level, target)) return;
    const std::string line = format_log_line(logger.clock ? logger.clock() : std::nullopt, level,
                                             current_log_thread_name(), target, message);
    // Echoed before the mutex is taken, so lines of different threads may appear in another order
    // here than in the file.
    if (logger.echo_to_stderr) write_stderr(line);
    std::lock_guard lock(logger.mutex);
    LogSink& sink = logger.sink;
    if (sink.file) {
        write_log_file(sink, line);
    } else if (!sink.stopped) {
        // A full list keeps the earliest lines and only counts later ones.
        if (sink.pending.size() < LogSink::kMaxPending) {
            sink.pending.push_back(line);
        } else if (sink.dropped != UINT64_MAX) {
            ++sink.dropped;
        }
    }
}

calvix::Expected<std::filesystem::path, std::string> open_log_file(
    Logger& logger, const std::filesystem::path& folder) {
    std::lock_guard lock(logger.mutex);
    LogSink& sink = logger.sink;
    const auto fail =
        [&](std::string text) -> calvix::Expected<std::filesystem::path, std::string> {
        // With no file to come, held lines would only use memory. The caller's lock is still held
        // here.
        sink.pending.clear();
        sink.stopped = true;
        return std::unexpected(std::move(text));
    };
    const auto system_text = [&](int e) {
        return folder.string() + ": " + std::error_code(e, std::generic_category()).message();
    };
    if (auto made = create_private_folders(folder); !made) return fail(made.error());
    const auto rotate = [&](const char* from, const char* to) {
        // A missing source is normal on the first runs and counts as success. An existing
        // destination is replaced.
        if (::rename((folder / from).c_str(), (folder / to).c_str()) == 0 || errno == ENOENT)
            return 0;
        return errno;
    };
    // The older file moves first; the other order would overwrite calvix.1.log before it was kept
    // as calvix.2.log.
    if (const int e = rotate("calvix.1.log", "calvix.2.log")) return fail(system_text(e));
    if (const int e = rotate("calvix.log", "calvix.1.log")) return fail(system_text(e));
    const std::filesystem::path path = folder / "calvix.log";
    // "w" starts an empty file; "e" closes it on exec, so started programs don't inherit it.
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (!file) return fail(system_text(errno));
    // The previous file is closed only after the new one has opened.
    if (sink.file) std::fclose(sink.file);
    sink.file = file;
    sink.written = 0;
    sink.stopped = false;
    // Held lines count towards the size limit like any others.
    for (const std::string& line : sink.pending) write_log_file(sink, line);
    sink.pending.clear();
    sink.pending.shrink_to_fit();
    // Reported after the held lines because the dropped ones came later than those.
    if (sink.dropped > 0) {
        write_log_file(sink,
                       std::to_string(sink.dropped) +
                           " earlier log lines were dropped before the log file was opened\n");
        sink.dropped = 0;
    }
    return path;
}

void discard_pending_lines(Logger& logger) {
    std::lock_guard lock(logger.mutex);
    logger.sink.pending.clear();
    logger.sink.pending.shrink_to_fit();
    logger.sink.stopped = true;
}

Logger* init_logging() {
    if (g_logger.load()) return nullptr;
    const char* env = std::getenv(kLogEnvVar);
    std::string_view text = env ? std::string_view(env) : std::string_view();
    // Text that is not valid UTF-8 is treated like a blank variable.
    if (!is_well_formed_utf8(text) || trim_ascii(text).empty()) text = kDefaultLogFilter;
    // The logger lives until the process ends: threads may log during exit.
    auto* logger = new Logger(parse_log_filter(text));
    Logger* expected = nullptr;
    // Two threads may both get past the check at the top; only one installs its logger, and the
    // other deletes its own and returns nullptr.
    if (!g_logger.compare_exchange_strong(expected, logger)) {
        delete logger;
        return nullptr;
    }
    // Until this store the level is still Off, so log_message lets no real record through to the
    // new logger.
    g_max_level.store(static_cast<std::uint8_t>(logger->filter.max_level()));
    // Every layer's records come here from now on.
    set_log_handler([](LogSeverity severity, std::string_view target, std::string_view message) {
        // The number is carried over unchanged, so LogSeverity has to number its levels as
        // LogLevel does.
        log_message(static_cast<LogLevel>(severity), target, message);
    });
    return logger;
}

Logger* installed_logger() noexcept {
    // Acquire pairs with the exchange in init_logging: a thread that sees the pointer also sees
    // the constructed logger.
    return g_logger.load(std::memory_order_acquire);
}

void log_message(LogLevel level, std::string_view target, std::string_view message) {
    // Relaxed is enough for this cheap early test, because log_record checks the full filter
    // again.
    if (static_cast<std::uint8_t>(level) > g_max_level.load(std::memory_order_relaxed)) return;
    if (Logger* logger = installed_logger()) log_record(*logger, level, target, message);
}

void set_log_thread_name(std::string_view name) {
    t_thread_name.assign(name);
}

std::string current_log_thread_name() {
    if (!t_thread_name.empty()) return t_thread_name;
    return is_main_thread() ? "main" : "?";
}

}  // namespace calvix::ui
