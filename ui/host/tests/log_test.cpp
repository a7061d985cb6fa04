// Tests of the logger: filter, line format, held lines, rotation, size cap.
#include "ui/host/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/files/tests/temp_folder.h"

namespace calvix::ui {
namespace {

namespace fs = std::filesystem;

// A clock in the shape Logger takes: milliseconds since 1970, or nothing when the time is not
// known. The fixed value makes stamps, and so line lengths, the same in each run.
std::optional<std::int64_t> fixed_clock() {
    return 1797369172047;  // 2026-12-15T21:12:52.047Z
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::unique_ptr<Logger> quiet_logger(std::string_view filter = "trace") {
    auto logger = std::make_unique<Logger>(parse_log_filter(filter), &fixed_clock);
    logger->echo_to_stderr = false;
    return logger;
}

TEST(LogFormat, LineHasUtcStampPaddedLevelThreadTargetAndMessage) {
    EXPECT_EQ(format_log_line(1797369172047, LogLevel::Info, "main", "Tessary", "hello"),
              "2026-12-15T21:12:52.047Z INFO  [main] Tessary: hello\n");
    EXPECT_EQ(
        format_log_line(951782400005, LogLevel::Error, "print-submit", "calvix_engine::x", "m"),
        "2000-02-29T00:00:00.005Z ERROR [print-submit] calvix_engine::x: m\n");
    EXPECT_EQ(format_log_line(std::nullopt, LogLevel::Warn, "?", "t", "m"),
              "1970-01-01T00:00:00.000Z WARN  [?] t: m\n");
    // A time before 1970 is clamped to the start of the epoch, the same stamp a missing clock
    // reading gets.
    EXPECT_EQ(format_log_line(-5, LogLevel::Trace, "?", "t", "m"),
              "1970-01-01T00:00:00.000Z TRACE [?] t: m\n");
    EXPECT_EQ(format_log_line(253402300799999, LogLevel::Debug, "w", "t", "m"),
              "9999-12-31T23:59:59.999Z DEBUG [w] t: m\n");
}

// The formatter removes at most one closing line feed and then adds its own. So a\n comes out with
// one line feed, a\n\n keeps two and leaves an empty line in the log, and the further lines of a
// panic stay unstamped within one record.
TEST(LogFormat, OneTrailingLineFeedIsDroppedAndInnerOnesKept) {
    EXPECT_EQ(format_log_line(0, LogLevel::Info, "main", "t", "a\n"),
              "1970-01-01T00:00:00.000Z INFO  [main] t: a\n");
    EXPECT_EQ(format_log_line(0, LogLevel::Info, "main", "t", "a\n\n"),
              "1970-01-01T00:00:00.000Z INFO  [main] t: a\n\n");
    EXPECT_EQ(format_log_line(0, LogLevel::Error, "main", "t", "panic\n  at f"),
              "1970-01-01T00:00:00.000Z ERROR [main] t: panic\n  at f\n");
}

// A name matches the target itself or a leading part that ends at ::, so calvix_engine covers
// calvix_engine::sample but not calvix_engine2; a closing * makes it a plain prefix. The star
// counts towards the length, which is how ab* and abc tie at three. A bare level sets the default,
// a bare name opens that target down to trace, and a directive with an unknown level such as loud
// is ignored. Under calvix_engine=trace,warn the default decides for calvix_engine2, so Info is
// refused and Warn passes.
TEST(LogFilterTest, DirectivesDecideByLongestMatchingName) {
    struct Case {
        std::string_view filter;
        LogLevel level;
        std::string_view target;
        bool passes;
    };
    const Case cases[] = {
        {"debug", LogLevel::Debug, "anything", true},
        {"debug", LogLevel::Trace, "anything", false},
        {"calvix_engine=trace,warn", LogLevel::Trace, "calvix_engine", true},
        {"calvix_engine=trace,warn", LogLevel::Trace, "calvix_engine::sample", true},
        {"calvix_engine=trace,warn", LogLevel::Info, "calvix_engine2", false},
        {"calvix_engine=trace,warn", LogLevel::Warn, "calvix_engine2", true},
        {"calvix*=trace", LogLevel::Trace, "calvix_engine2", true},
        {"info,bogus=loud", LogLevel::Info, "bogus", true},
        {"info,bogus=loud", LogLevel::Debug, "bogus", false},
        {"x", LogLevel::Trace, "x", true},
        {"x", LogLevel::Trace, "x::y", true},
        {"x", LogLevel::Error, "xy", true},  // the default level is error
        {"x", LogLevel::Warn, "xy", false},
        // The default filter: calvix targets from info, the shell's from warn.
        {kDefaultLogFilter, LogLevel::Info, "calvix_engine::sample", true},
        {kDefaultLogFilter, LogLevel::Info, "Tessary::graphics", false},
        {kDefaultLogFilter, LogLevel::Warn, "Tessary", true},
        // Case-sensitive names, case-insensitive levels.
        {"Calvix=TRACE", LogLevel::Trace, "calvix", false},
        {"calvix = TRACE", LogLevel::Trace, "calvix", true},
        // Equal length: the later directive decides.
        {"ab*=error,abc=trace", LogLevel::Debug, "abc", true},
        {"abc=trace,ab*=error", LogLevel::Debug, "abc", false},
        // The longer name wins over order.
        {"calvix_engine=trace,calvix*=error", LogLevel::Trace, "calvix_engine", true},
        {"off", LogLevel::Error, "t", false},
        {"=info,error", LogLevel::Info, "t", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter_allows(parse_log_filter(c.filter), c.level, c.target), c.passes)
            << c.filter << " / " << c.target << " / " << level_name(c.level);
    }
}

// The result bounds what could pass for some target: a=trace lifts it to Trace even though the
// default is off. Blank pieces between commas are skipped, which leaves the default error.
TEST(LogFilterTest, MaxLevelIsTheMostVerboseOfAll) {
    EXPECT_EQ(parse_log_filter("warn,calvix*=info").max_level(), LogLevel::Info);
    EXPECT_EQ(parse_log_filter("a=trace,off").max_level(), LogLevel::Trace);
    EXPECT_EQ(parse_log_filter(" , ,").max_level(), LogLevel::Error);
}

// 600 lines arrive before there is a file. The first 512 are held and the last 88 are just
// counted; opening writes the held ones and then the count, and new records follow: 512 + 1 + 1 =
// 514 lines.
TEST(LogSinkTest, HeldLinesGoToTheFileThenTheDroppedCount) {
    engine::TempFolder dir;
    const auto owned = quiet_logger();
    Logger& logger = *owned;
    for (int i = 0; i < 600; ++i)
        log_record(logger, LogLevel::Info, "t", "line " + std::to_string(i));
    const auto path = open_log_file(logger, dir.path / "logs");
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, dir.path / "logs" / "calvix.log");
    log_record(logger, LogLevel::Info, "t", "after");
    // The logger is still open here, so a record has to reach the file without waiting for a
    // close.
    const auto lines = lines_of(engine::read_whole(*path));
    ASSERT_EQ(lines.size(), 514u);
    EXPECT_TRUE(lines[0].ends_with("t: line 0"));
    EXPECT_TRUE(lines[511].ends_with("t: line 511"));
    EXPECT_EQ(lines[512], "88 earlier log lines were dropped before the log file was opened");
    EXPECT_TRUE(lines[513].ends_with("t: after"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path / "logs").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Opening shifts calvix.log to calvix.1.log and that to calvix.2.log, replacing what was there,
// then starts an empty calvix.log. The first part leaves run A in calvix.1.log; the second opening
// therefore finds three files and drops the text oldest.
TEST(LogSinkTest, RotationKeepsThreeGenerations) {
    engine::TempFolder dir;
    const fs::path logs = dir.path / "logs";
    {
        // No calvix.1.log yet: rotation goes on.
        const auto owned = quiet_logger();
        Logger& logger = *owned;
        fs::create_directories(logs);
        std::ofstream(logs / "calvix.log") << "run A\n";
        ASSERT_TRUE(open_log_file(logger, logs));
        EXPECT_EQ(engine::read_whole(logs / "calvix.1.log"), "run A\n");
        EXPECT_FALSE(fs::exists(logs / "calvix.2.log"));
    }
    std::ofstream(logs / "calvix.log") << "run B\n";
    std::ofstream(logs / "calvix.2.log") << "oldest\n";
    const auto owned = quiet_logger();
    Logger& logger = *owned;
    ASSERT_TRUE(open_log_file(logger, logs));
    EXPECT_EQ(engine::read_whole(logs / "calvix.2.log"), "run A\n");
    EXPECT_EQ(engine::read_whole(logs / "calvix.1.log"), "run B\n");
    EXPECT_EQ(engine::read_whole(logs / "calvix.log"), "");
}

TEST(LogSinkTest, SizeCapWritesTheNoticeAndNothingAfter) {
    engine::TempFolder dir;
    const auto owned = quiet_logger();
    Logger& logger = *owned;
    // A line here is 41 bytes of prefix, the message and a line feed, so first takes 47 and second
    // 48, together 95. Another 47 for third would pass the limit: the notice is written in its
    // place, though it goes past 100 itself, and x is kept out as well.
    logger.sink.limit = 100;
    const auto path = open_log_file(logger, dir.path);
    ASSERT_TRUE(path);
    log_record(logger, LogLevel::Info, "t", "first");
    log_record(logger, LogLevel::Info, "t", "second");  // 95 bytes so far
    log_record(logger, LogLevel::Info, "t", "third");   // would pass 100
    log_record(logger, LogLevel::Info, "t", "x");
    const auto lines = lines_of(engine::read_whole(*path));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].ends_with("second"));
    EXPECT_EQ(lines[2], "log file reached 100 bytes; later records go to standard error only");
    EXPECT_TRUE(logger.sink.stopped);
}

TEST(LogSinkTest, FailedOpenNamesTheFolderAndStopsHolding) {
    engine::TempFolder dir;
    std::ofstream(dir.path / "plain") << "a file, not a folder";
    const auto owned = quiet_logger();
    Logger& logger = *owned;
    log_record(logger, LogLevel::Warn, "t", "held");
    // A plain file cannot hold a folder, so creating logs under it fails. The held lines are
    // dropped at once and later ones are not held, or they would pile up for a file that did not
    // open.
    const auto failed = open_log_file(logger, dir.path / "plain" / "logs");
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with((dir.path / "plain").string())) << failed.error();
    EXPECT_TRUE(logger.sink.pending.empty());
    log_record(logger, LogLevel::Warn, "t", "later");
    EXPECT_TRUE(logger.sink.pending.empty());
}

// The filter runs before holding, so the Info record does not enter pending. After the discard the
// sink counts as stopped, and even an Error record is no longer held.
TEST(LogSinkTest, DiscardDropsHeldLinesAndHoldsNoMore) {
    const auto owned = quiet_logger("warn");
    Logger& logger = *owned;
    log_record(logger, LogLevel::Warn, "t", "a");
    log_record(logger, LogLevel::Info, "t", "filtered out");
    ASSERT_EQ(logger.sink.pending.size(), 1u);
    discard_pending_lines(logger);
    log_record(logger, LogLevel::Error, "t", "b");
    EXPECT_TRUE(logger.sink.pending.empty());
    EXPECT_TRUE(logger.sink.stopped);
}

TEST(LogThreads, UnnamedWorkersShowAQuestionMarkAndNamedOnesTheirName) {
    EXPECT_EQ(current_log_thread_name(), "main");
    std::string unnamed, named;
    // The name belongs to the thread, so a new one shows ? until it sets its own. Joining first
    // makes the string ready to read below.
    std::thread([&] { unnamed = current_log_thread_name(); }).join();
    std::thread([&] {
        set_log_thread_name("control-conn");
        named = current_log_thread_name();
    }).join();
    EXPECT_EQ(unnamed, "?");
    EXPECT_EQ(named, "control-conn");
}

}  // namespace
}  // namespace calvix::ui
