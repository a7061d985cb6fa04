// Safe saving: the target is replaced whole or left byte for byte as it was,
// whatever fails, and the temporary file never stays behind.
#include "engine/files/atomic_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/files/faulty_file_system.h"
#include "engine/files/file_access_block.h"
#include "engine/files/tests/forwarding_file_system.h"
#include "engine/files/tests/temp_folder.h"

namespace calvix::engine {
namespace {

using Call = FaultyFileSystem::Call;

mode_t mode_of(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The temporary files in `folder`, by name.
std::vector<std::string> temporary_files(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().ends_with(".qvtmp"))
            out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct SaveFolder : TempFolder {
    SaveFolder() {
        target = file("book.json");
        write_whole(target, kOld);
        ::chmod(target.c_str(), 0640);
    }
    void expect_untouched() const {
        EXPECT_EQ(read_whole(target), kOld);
        EXPECT_EQ(mode_of(target), 0640u);
        EXPECT_EQ(temporary_files(path), std::vector<std::string>{});
    }
    static constexpr std::string_view kOld = "old content";
    std::string target;
};

TEST(AtomicWrite, ReplacesAndKeepsModeBits) {
    SaveFolder dir;
    ASSERT_TRUE(write_file_atomically(dir.target, "new bytes"));
    EXPECT_EQ(read_whole(dir.target), "new bytes");
    EXPECT_EQ(mode_of(dir.target), 0640u);
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
}

TEST(AtomicWrite, NewFileTakesTheUmask) {
    TempFolder dir;
    const mode_t old = ::umask(027);
    const auto done = write_file_atomically(dir.file("n.csv"), "a,b\r\n");
    ::umask(old);
    ASSERT_TRUE(done);
    EXPECT_EQ(mode_of(dir.file("n.csv")), 0640u);
    EXPECT_EQ(read_whole(dir.file("n.csv")), "a,b\r\n");
}

TEST(AtomicWrite, EveryFailingStepLeavesTheTarget) {
    const std::string bytes(1000, 'n');
    struct Case {
        const char* what;
        Call call;
        int error;
        std::optional<std::size_t> budget;  // writes stop after this many bytes
    };
    const Case cases[] = {
        {"write fails at once", Call::Write, ENOSPC, 0},
        {"write fails after 1 byte", Call::Write, ENOSPC, 1},
        {"write fails one byte short", Call::Write, ENOSPC, bytes.size() - 1},
        {"write error", Call::Write, EIO, std::nullopt},
        {"fsync", Call::Fsync, EIO, std::nullopt},
        {"close", Call::Close, EIO, std::nullopt},
        {"rename", Call::Rename, EXDEV, std::nullopt},
        {"create", Call::Open, EMFILE, std::nullopt},
        {"stat", Call::Lstat, EACCES, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder dir;
        FaultyFileSystem fs;
        if (c.budget)
            fs.limit_writes(*c.budget, c.error);
        else
            fs.fail(c.call, c.error);
        const auto result = write_file_atomically(dir.target, bytes, fs);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), dir.target + ": " + system_error_text(c.error));
        dir.expect_untouched();
    }
}

// The descriptors the process holds on files of `folder` (a file replaced
// and held reads as its old path, marked deleted). Only these: a save of an
// earlier test lets go of its hold on a thread of its own, which may close
// it while this one counts.
std::size_t open_descriptors_on(const std::filesystem::path& folder) {
    const std::string prefix = folder.string() + "/";
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with(prefix)) ++n;
    }
    return n;
}

// Replacing a file holds it across the rename (so freeing its storage need
// not be waited for): the hold never fails a save and is always let go.
TEST(AtomicWrite, ReplacingLetsGoOfTheOldFile) {
    struct Case {
        const char* what;
        std::optional<Call> call;
        int error;
        std::uint32_t nth;
        bool saved;
    };
    const Case cases[] = {
        {"replaced", std::nullopt, 0, 1, true},
        {"no hold to be had", Call::Open, EMFILE, 2, true},
        {"rename fails", Call::Rename, EXDEV, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder dir;
        FaultyFileSystem fs;
        if (c.call) fs.fail(*c.call, c.error, c.nth);
        EXPECT_EQ(write_file_atomically(dir.target, "new", fs).has_value(), c.saved);
        EXPECT_EQ(open_descriptors_on(dir.path), 0u);
        if (c.saved) {
            EXPECT_EQ(read_whole(dir.target), "new");
            EXPECT_EQ(mode_of(dir.target), 0640u);
        } else {
            dir.expect_untouched();
        }
    }
    // The system's seam lets go on a thread of its own (awaited up to 30 s, for
    // a sanitizer build on a busy machine).
    SaveFolder dir;
    ASSERT_TRUE(write_file_atomically(dir.target, "new"));
    EXPECT_EQ(read_whole(dir.target), "new");
    for (int i = 0; i < 3000 && open_descriptors_on(dir.path) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(open_descriptors_on(dir.path), 0u);
}

// Records the temporary files the saves create.
class CreationLog final : public ForwardingFileSystem {
  public:
    calvix::Expected<int, int> open(const std::string& p, int f, mode_t m) override {
        if (f & O_CREAT) created.push_back(p);
        return real_.open(p, f, m);
    }
    std::vector<std::string> created;
};

TEST(AtomicWrite, EverySaveHasItsOwnTemporaryFile) {
    SaveFolder dir;
    CreationLog fs;
    ASSERT_TRUE(write_file_atomically(dir.target, "one", fs));
    ASSERT_TRUE(write_file_atomically(dir.target, "two", fs));
    ASSERT_EQ(fs.created.size(), 2u);
    EXPECT_NE(fs.created[0], fs.created[1]);
    for (const std::string& temp : fs.created) {
        EXPECT_TRUE(temp.starts_with(dir.target + "." + std::to_string(::getpid()) + "-")) << temp;
        EXPECT_TRUE(temp.ends_with(".qvtmp")) << temp;
    }
    EXPECT_EQ(read_whole(dir.target), "two");
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
}

// Records the ranges a save asks the system to start writing to storage.
class WritebackLog final : public ForwardingFileSystem {
  public:
    void start_writeback(int fd, off_t at, off_t n) override {
        ranges.emplace_back(at, n);
        real_.start_writeback(fd, at, n);
    }
    std::vector<std::pair<off_t, off_t>> ranges;
};

// A large save starts writing its first megabytes out while it writes the
// rest, in ranges that follow one another from the start; the file is the
// same, and a small save asks nothing.
TEST(AtomicWrite, LargeSavesStartWritingOutAsTheyGo) {
    SaveFolder dir;
    std::vector<std::string> pieces;
    std::string whole;
    for (int i = 0; i < 40; ++i) {
        pieces.emplace_back(std::size_t{300'000} + static_cast<std::size_t>(i), char('a' + i % 26));
        whole += pieces.back();
    }
    const PieceProducer produce = [&](const PieceSink& put) -> calvix::Expected<void, std::string> {
        for (const std::string& piece : pieces) put(std::string(piece));
        return {};
    };
    for (const bool by_producer : {false, true}) {
        SCOPED_TRACE(by_producer ? "handed to the writer" : "written in turn");
        WritebackLog fs;
        ASSERT_TRUE(by_producer
                        ? write_file_atomically(dir.target, produce, fs).has_value()
                        : write_file_atomically(dir.target, std::span(pieces), fs).has_value());
        EXPECT_EQ(read_whole(dir.target), whole);
        ASSERT_FALSE(fs.ranges.empty());
        off_t next = 0;
        for (const auto& [at, n] : fs.ranges) {
            EXPECT_EQ(at, next);
            EXPECT_GE(n, off_t{4} << 20);
            next = at + n;
        }
        EXPECT_LE(next, static_cast<off_t>(whole.size()));
    }
    WritebackLog small;
    ASSERT_TRUE(write_file_atomically(dir.target, "small", small));
    EXPECT_TRUE(small.ranges.empty());
}

// The id of a process that has ended.
pid_t ended_process() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

TEST(AtomicWrite, LeftoverTemporaryFilesNeverBlockASave) {
    SaveFolder dir;
    const std::string dead = "book.json." + std::to_string(ended_process()) + "-1.qvtmp";
    // Process 1 always runs: its file may be a save in progress.
    const std::string live = "book.json.1-1.qvtmp";
    const std::string unnamed = "book.json.qvtmp";
    const std::string other = "other.json." + std::to_string(ended_process()) + "-1.qvtmp";
    for (const std::string& name : {dead, live, unnamed, other})
        write_whole(dir.file(name), "left by a crash");
    ASSERT_TRUE(write_file_atomically(dir.target, "new"));
    EXPECT_EQ(read_whole(dir.target), "new");
    std::vector<std::string> kept = {live, unnamed, other};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporary_files(dir.path), kept);
    EXPECT_EQ(read_whole(dir.file(live)), "left by a crash");
}

TEST(AtomicWrite, SymbolicLinkWritesThroughToItsFile) {
    SaveFolder dir;
    std::filesystem::create_directory(dir.path / "sub");
    const std::string link = dir.file("sub/link.json");
    std::filesystem::create_symlink(dir.target, link);
    ASSERT_TRUE(write_file_atomically(link, "through"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_whole(dir.target), "through");
    EXPECT_EQ(mode_of(dir.target), 0640u);
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
    EXPECT_EQ(temporary_files(dir.path / "sub"), std::vector<std::string>{});
}

TEST(AtomicWrite, RefusedTargets) {
    SaveFolder dir;
    const std::string dangling = dir.file("dangling.json");
    std::filesystem::create_symlink(dir.file("missing.json"), dangling);
    EXPECT_EQ(write_file_atomically(dangling, "x").error(),
              dangling + ": the link names no file that can be saved over");
    EXPECT_FALSE(exists(dir.file("missing.json")));

    const std::string folder = dir.file("folder.json");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(write_file_atomically(folder, "x").error(),
              folder + ": only regular files can be saved over");

    ::chmod(dir.target.c_str(), 0444);
    EXPECT_EQ(write_file_atomically(dir.target, "x").error(),
              dir.target + ": the file is read-only, so it was not replaced");
    EXPECT_EQ(read_whole(dir.target), SaveFolder::kOld);
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
}

TEST(AtomicWrite, BlockedWhileScriptsRun) {
    SaveFolder dir;
    FileAccessBlock block;
    EXPECT_EQ(write_file_atomically(dir.target, "x").error(),
              dir.target +
                  ": scripts, and macro steps without the permission, can't read or "
                  "write files");
    dir.expect_untouched();
}

// Runs `child` in a forked process and gives its exit status.
template <class F>
int in_child(F child) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(AtomicWrite, RealShortWriteUnderFileSizeLimit) {
    SaveFolder dir;
    const int status = in_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        const auto result = write_file_atomically(dir.target, std::string(100'000, 'z'));
        if (result) return 3;
        return result.error() == dir.target + ": " + system_error_text(EFBIG) ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
    dir.expect_untouched();
}

// Writes half of what it is asked for, tells the parent, and waits to be
// killed.
class StallingFileSystem final : public ForwardingFileSystem {
  public:
    explicit StallingFileSystem(int signal_fd) : signal_fd_(signal_fd) {}
    calvix::Expected<std::size_t, int> write(int fd, const void* d, std::size_t n) override {
        auto done = real_.write(fd, d, n / 2);
        (void)!::write(signal_fd_, "!", 1);
        for (;;) ::pause();
        return done;
    }

  private:
    int signal_fd_;
};

TEST(AtomicWrite, KilledAmidLargeSaveLeavesOldFile) {
    SaveFolder dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        StallingFileSystem fs(fds[1]);
        (void)write_file_atomically(dir.target, std::string(8 << 20, 'L'), fs);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read_whole(dir.target), SaveFolder::kOld);
    EXPECT_EQ(temporary_files(dir.path).size(), 1u);
    // The next save goes through at once and clears the half-written file.
    ASSERT_TRUE(write_file_atomically(dir.target, "next"));
    EXPECT_EQ(read_whole(dir.target), "next");
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
}

TEST(AtomicWrite, PermissionDeniedInFolder) {
    SaveFolder dir;
    const std::string folder = dir.file("locked");
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/book.json";
    write_whole(target, "kept");
    ::chmod(target.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.path.c_str(), 0755);
    int status = 0;
    if (::geteuid() == 0) {
        // The system lets root write anywhere: try as an unprivileged user.
        status = in_child([&] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
            const auto result = write_file_atomically(target, "new");
            if (result) return 3;
            return result.error() == target + ": " + system_error_text(EACCES) ? 0 : 4;
        });
        if (status == 2) GTEST_SKIP() << "could not drop privileges to uid 65534";
    } else {
        const auto result = write_file_atomically(target, "new");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), target + ": " + system_error_text(EACCES));
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_whole(target), "kept");
    EXPECT_EQ(temporary_files(folder), std::vector<std::string>{});
}

// The pieces of a streamed save: many more than the writer queues, of
// different sizes, so that the encoder waits for room and the order shows.
std::vector<std::string> numbered_pieces(std::size_t count) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < count; ++i)
        pieces.push_back(std::to_string(i) + ":" + std::string(1 + i * 37 % 5000, 'a' + i % 26) +
                         "\n");
    return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const std::string& piece : pieces) out += piece;
    return out;
}

PieceProducer hand_over(const std::vector<std::string>& pieces) {
    return [&pieces](const PieceSink& sink) -> calvix::Expected<void, std::string> {
        for (std::string piece : pieces) sink(std::move(piece));
        return {};
    };
}

TEST(StreamedWrite, PiecesLandInOrderAndTheModeIsKept) {
    SaveFolder dir;
    const std::vector<std::string> pieces = numbered_pieces(300);
    const auto written = write_file_atomically(dir.target, hand_over(pieces));
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(read_whole(dir.target) == joined(pieces));  // large: no printed diff
    EXPECT_EQ(mode_of(dir.target), 0640u);
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
    // Nothing handed over: an empty file.
    ASSERT_TRUE(write_file_atomically(
        dir.target, [](const PieceSink&) -> calvix::Expected<void, std::string> { return {}; }));
    EXPECT_EQ(read_whole(dir.target), "");
}

// A failure midway, of the encoder or of a write, after pieces were
// written: the target is byte for byte the old file, the temporary file is
// gone, and the encoder is never left waiting for room.
TEST(StreamedWrite, FailureMidwayLeavesTheTarget) {
    const std::vector<std::string> pieces = numbered_pieces(300);
    const std::size_t total = joined(pieces).size();
    struct Case {
        const char* what;
        std::optional<std::size_t> encoder_fails_after;  // pieces
        std::optional<std::size_t> write_budget;         // bytes
        std::optional<Call> failing;
        std::string expected_error;  // empty: the target's, with EIO/ENOSPC
    };
    const Case cases[] = {
        {"encoder fails at once", 0, {}, {}, "the encoder failed"},
        {"encoder fails midway", 150, {}, {}, "the encoder failed"},
        {"encoder fails after the last piece", 300, {}, {}, "the encoder failed"},
        {"disk full midway", {}, total / 2, {}, ""},
        {"disk full one byte short", {}, total - 1, {}, ""},
        {"write error at once", {}, {}, Call::Write, ""},
        {"fsync", {}, {}, Call::Fsync, ""},
        {"rename", {}, {}, Call::Rename, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder dir;
        FaultyFileSystem fs;
        if (c.write_budget) fs.limit_writes(*c.write_budget, ENOSPC);
        if (c.failing) fs.fail(*c.failing, EIO);
        std::size_t handed = 0;
        const auto produce = [&](const PieceSink& sink) -> calvix::Expected<void, std::string> {
            for (const std::string& piece : pieces) {
                if (c.encoder_fails_after && handed == *c.encoder_fails_after) break;
                sink(std::string(piece));
                ++handed;
            }
            if (c.encoder_fails_after) return std::unexpected(std::string("the encoder failed"));
            return {};
        };
        const auto result = write_file_atomically(dir.target, produce, fs);
        ASSERT_FALSE(result);
        const std::string expected = !c.expected_error.empty() ? c.expected_error
                                     : c.write_budget
                                         ? dir.target + ": " + system_error_text(ENOSPC)
                                         : dir.target + ": " + system_error_text(EIO);
        EXPECT_EQ(result.error(), expected);
        EXPECT_EQ(handed, c.encoder_fails_after.value_or(pieces.size()));
        dir.expect_untouched();
    }
}

// A target that cannot be saved over is refused without writing, but a
// workbook the encoder cannot save is still told as such.
TEST(StreamedWrite, UnsavableTargetStillRunsTheEncoder) {
    SaveFolder dir;
    ::chmod(dir.target.c_str(), 0444);
    int runs = 0;
    const auto failing = [&](const PieceSink& sink) -> calvix::Expected<void, std::string> {
        ++runs;
        sink("part");
        return std::unexpected(std::string("cannot save a number that is not finite"));
    };
    auto result = write_file_atomically(dir.target, failing);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "cannot save a number that is not finite");
    const auto fine = [&](const PieceSink& sink) -> calvix::Expected<void, std::string> {
        ++runs;
        sink("part");
        return {};
    };
    result = write_file_atomically(dir.target, fine);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), dir.target + ": the file is read-only, so it was not replaced");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(read_whole(dir.target), SaveFolder::kOld);
    EXPECT_EQ(temporary_files(dir.path), std::vector<std::string>{});
}

// An exception out of the encoder goes on to the caller after the writer
// has stopped and the temporary file is gone.
TEST(StreamedWrite, ThrowingEncoderLeavesNothingBehind) {
    SaveFolder dir;
    const auto throwing = [](const PieceSink& sink) -> calvix::Expected<void, std::string> {
        for (int i = 0; i < 40; ++i) sink(std::string(100'000, 't'));
        throw std::bad_alloc();
    };
    EXPECT_THROW((void)write_file_atomically(dir.target, throwing), std::bad_alloc);
    dir.expect_untouched();
}

}  // namespace
}  // namespace calvix::engine
