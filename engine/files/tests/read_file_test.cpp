// Reading whole files: regular files only, without blocking, bounded, and
// refused while file access is blocked.
#include "engine/files/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

#include "engine/files/faulty_file_system.h"
#include "engine/files/file_access_block.h"
#include "engine/files/tests/forwarding_file_system.h"
#include "engine/files/tests/temp_folder.h"

namespace calvix::engine {
namespace {

TEST(ReadFile, WholeRegularFile) {
    TempFolder dir;
    const std::string path = dir.file("a.json");
    std::string bytes(100'000, 'x');
    bytes[5] = '\0';
    write_whole(path, bytes);
    EXPECT_EQ(read_file_checked(path), bytes);
    write_whole(path, "");
    EXPECT_EQ(read_file_checked(path), "");
}

TEST(ReadFile, MissingFileAndFolder) {
    TempFolder dir;
    const std::string missing = dir.file("nope.csv");
    EXPECT_EQ(read_file_checked(missing).error(), missing + ": " + system_error_text(ENOENT));
    EXPECT_EQ(read_file_checked(dir.path.string()).error(),
              dir.path.string() + ": only regular files can be opened");
}

TEST(ReadFile, DevicesAndFifoRefusedAtOnce) {
    EXPECT_EQ(read_file_checked("/dev/zero").error(),
              "/dev/zero: only regular files can be opened");
    TempFolder dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes to the pipe: a blocking open would never return.
    auto result = std::async(std::launch::async, [&] { return read_file_checked(fifo); });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "opening a FIFO blocked";
    EXPECT_EQ(result.get().error(), fifo + ": only regular files can be opened");
}

TEST(ReadFile, SymbolicLinkIsFollowed) {
    TempFolder dir;
    write_whole(dir.file("target.json"), "{}");
    std::filesystem::create_symlink(dir.file("target.json"), dir.file("link.json"));
    EXPECT_EQ(read_file_checked(dir.file("link.json")), "{}");
}

TEST(ReadFile, SizeBoundRefusesOneBytePast) {
    TempFolder dir;
    const std::string path = dir.file("big");
    write_whole(path, std::string(65, 'b'));
    EXPECT_TRUE(read_file_checked(path, posix_file_system(), 65));
    EXPECT_EQ(read_file_checked(path, posix_file_system(), 64).error(),
              "files larger than 2 GB aren't supported");
}

TEST(ReadFile, ReadErrorNamesThePathAndCloses) {
    TempFolder dir;
    const std::string path = dir.file("f");
    write_whole(path, "data");
    FaultyFileSystem fs;
    fs.fail(FaultyFileSystem::Call::Read, EIO);
    EXPECT_EQ(read_file_checked(path, fs).error(), path + ": " + system_error_text(EIO));
}

// The real file system, but a file claims `delta` bytes more than it holds
// (a negative delta: fewer), as a file that shrinks or grows while it is
// read does.
class ClaimingFileSystem final : public ForwardingFileSystem {
  public:
    explicit ClaimingFileSystem(off_t delta) : delta_(delta) {}
    int fstat(int fd, struct stat& s) override {
        const int e = real_.fstat(fd, s);
        s.st_size += delta_;
        return e;
    }

  private:
    off_t delta_;
};

// The real file system, counting the bytes read.
class CountingFileSystem final : public ForwardingFileSystem {
  public:
    calvix::Expected<std::size_t, int> read(int fd, void* b, std::size_t n) override {
        return counted(real_.read(fd, b, n));
    }
    calvix::Expected<std::size_t, int> pread(int fd, void* b, std::size_t n, off_t at) override {
        return counted(real_.pread(fd, b, n, at));
    }
    std::size_t bytes_read = 0;

  private:
    calvix::Expected<std::size_t, int> counted(calvix::Expected<std::size_t, int> n) {
        if (n) bytes_read += *n;
        return n;
    }
};

TEST(ReadFile, FileThatSaysItIsTooLargeIsRefusedBeforeReading) {
    TempFolder dir;
    const std::string path = dir.file("huge.json");
    write_whole(path, "{}");
    // Sparse: three gigabytes that take no room.
    ASSERT_EQ(::truncate(path.c_str(), off_t{3} << 30), 0);
    CountingFileSystem fs;
    EXPECT_EQ(read_file_checked(path, fs).error(), "files larger than 2 GB aren't supported");
    EXPECT_EQ(fs.bytes_read, 0u);
    // The bound as the caller sets it, one byte under the file's size.
    write_whole(path, std::string(100, 'x'));
    CountingFileSystem small;
    EXPECT_EQ(read_file_checked(path, small, 99).error(),
              "files larger than 2 GB aren't supported");
    EXPECT_EQ(small.bytes_read, 0u);
    EXPECT_EQ(read_file_checked(path, small, 100)->size(), 100u);
}

TEST(ReadFile, LargeFileReadInPiecesGivesTheSameBytes) {
    TempFolder dir;
    const std::string path = dir.file("large.json");
    std::string bytes(100'003, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
    write_whole(path, bytes);
    constexpr std::size_t kSplit = 4096;  // pieces of about a kilobyte
    for (const off_t delta : {off_t{0}, off_t{-5000}, off_t{+5000}, off_t{-100'003}}) {
        ClaimingFileSystem fs(delta);
        EXPECT_EQ(read_file_checked(path, fs, kMaxReadFileBytes, kSplit), bytes)
            << "claimed " << delta << " bytes off";
    }
    // Past the bound once the pieces are read: the bound counts the bytes read.
    ClaimingFileSystem fewer(-5000);
    EXPECT_EQ(read_file_checked(path, fewer, bytes.size() - 1, kSplit).error(),
              "files larger than 2 GB aren't supported");
    // A piece that fails fails the read, naming the path.
    for (const std::uint32_t nth : {1u, 3u}) {
        FaultyFileSystem fs;
        fs.fail(FaultyFileSystem::Call::Read, EIO, nth);
        EXPECT_EQ(read_file_checked(path, fs, kMaxReadFileBytes, kSplit).error(),
                  path + ": " + system_error_text(EIO))
            << nth;
    }
}

TEST(ReadFile, BlockedWhileScriptsRun) {
    TempFolder dir;
    const std::string path = dir.file("f");
    write_whole(path, "data");
    FaultyFileSystem fs;
    fs.fail(FaultyFileSystem::Call::Open, EACCES);  // must not be reached
    {
        FileAccessBlock outer;
        FileAccessBlock inner;
        EXPECT_EQ(read_file_checked(path, fs).error(),
                  path +
                      ": scripts, and macro steps without the permission, can't read or write "
                      "files");
    }
    EXPECT_EQ(file_access_block(), 0u);
    EXPECT_EQ(read_file_checked(path), "data");
    // Another thread has its own counter.
    FileAccessBlock block;
    std::thread([&] { EXPECT_EQ(read_file_checked(path), "data"); }).join();
}

}  // namespace
}  // namespace calvix::engine
