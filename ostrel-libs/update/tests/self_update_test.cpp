// ostrel-libs/update/tests/self_update_test.cpp — the self-update record and
// the update helper's finishing side: unpacking with its refusals, the swap
// with its roll-back, and a whole finish that starts the new executable.
#include "ostrel-libs/update/src/self_update.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zip.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

#include "ostrel-libs/update/download.h"
#include "ostrel-libs/update/tests/file_helpers.h"
#include "ostrel-libs/update/tests/stand_in_parent.h"
#include "ostrel-libs/update/tests/zip_helpers.h"

namespace ostrel::update {
namespace {
namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

using testing::make_zip;
using testing::ZipEntry;

class SelfUpdate : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::fresh_test_folder("self"); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SelfUpdate, WriterReplacesAndRecordHoldsTagAndTime) {
    ASSERT_TRUE(write_file_replacing(dir / "a" / "f.txt", "one"));
    ASSERT_TRUE(write_file_replacing(dir / "a" / "f.txt", "two"));
    EXPECT_EQ(read_file(dir / "a" / "f.txt"), "two");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "a"), {}), 1);  // no temporary left behind
    EXPECT_EQ(write_file_replacing("f.txt", "x").error(), "no parent folder");

    Release release;
    release.tag = "v99.0.0";
    auto before = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    record_self_update(dir, release);
    std::string text = read_file(dir / "self-update.txt");
    ASSERT_TRUE(text.starts_with("v99.0.0\n") && text.ends_with("\n")) << text;
    EXPECT_GE(std::stoll(text.substr(8)), before);

    EXPECT_TRUE(discard_self_update_record(dir, {}));
    EXPECT_TRUE(fs::exists(dir / "self-update.txt"));
    EXPECT_EQ(discard_self_update_record(dir, std::unexpected(std::string("no"))).error(), "no");
    EXPECT_FALSE(fs::exists(dir / "self-update.txt"));
}

TEST_F(SelfUpdate, UnpacksFoldersFilesAndModes) {
    make_zip(
        dir / "u.zip",
        {{"calvix", "#!/bin/sh\n", S_IFREG | 0755}, {"share/", ""}, {"share/fonts/a.ttf", "font"}});
    ASSERT_TRUE(unpack_portable_archive(dir / "u.zip", dir / "staging"));
    EXPECT_EQ(read_file(dir / "staging" / "share" / "fonts" / "a.ttf"), "font");
    EXPECT_NE(fs::status(dir / "staging" / "calvix").permissions() & fs::perms::owner_exec,
              fs::perms::none);
}

TEST_F(SelfUpdate, UnpackRefusesUnsafeArchives) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        UnpackCaps caps;
    } cases[] = {
        {"parent folder", {{"ok.txt", "x"}, {"../evil.txt", "x"}}, {}},
        {"nested parent", {{"a/../../evil.txt", "x"}}, {}},
        {"absolute", {{"/tmp/evil.txt", "x"}}, {}},
        {"backslash", {{"a\\..\\evil.txt", "x"}}, {}},
        {"link", {{"calvix", "/etc/passwd", S_IFLNK | 0777}}, {}},
        {"device", {{"dev", "", S_IFCHR | 0644}}, {}},
        {"entry too big", {{"big.bin", std::string(5000, 'b')}}, {65'536, 4096, 1 << 20}},
        {"total too big",
         {{"a.bin", std::string(3000, 'a')}, {"b.bin", std::string(3000, 'b')}},
         {65'536, 4096, 5000}},
        {"too many", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {2, 4096, 1 << 20}},
    };
    for (const auto& c : cases) {
        make_zip(dir / "u.zip", c.entries);
        auto r = unpack_portable_archive(dir / "u.zip", dir / "staging", c.caps);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(fs::exists(dir / "staging")) << c.what;
        EXPECT_FALSE(fs::exists(dir / "evil.txt")) << c.what;
    }
    write_file(dir / "not.zip", "plain text");
    EXPECT_FALSE(unpack_portable_archive(dir / "not.zip", dir / "staging"));
}

std::error_code fail_second(const fs::path& from, const fs::path& to) {
    static int calls = 0;
    if (++calls % 2 == 0) return std::make_error_code(std::errc::no_space_on_device);
    return move_entry(from, to);
}

TEST_F(SelfUpdate, SwapReplacesOnlyStagedEntriesAndRollsBack) {
    write_file(dir / "app" / "calvix", "old exe");
    write_file(dir / "app" / "lib" / "x.so", "old lib");
    write_file(dir / "app" / "portable.txt", "");
    write_file(dir / "staging" / "calvix", "new exe");
    write_file(dir / "staging" / "lib" / "x.so", "new lib");
    ASSERT_TRUE(swap_in_staged(dir / "staging", dir / "app"));
    EXPECT_EQ(read_file(dir / "app" / "calvix"), "new exe");
    EXPECT_EQ(read_file(dir / "app" / "lib" / "x.so"), "new lib");
    EXPECT_TRUE(fs::exists(dir / "app" / "portable.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "app"), {}),
              3);  // nothing set aside is left

    write_file(dir / "staging2" / "calvix", "newer exe");
    write_file(dir / "staging2" / "lib" / "x.so", "newer lib");
    auto r = swap_in_staged(dir / "staging2", dir / "app", fail_second);
    ASSERT_FALSE(r);
    EXPECT_EQ(read_file(dir / "app" / "calvix"), "new exe");
    EXPECT_EQ(read_file(dir / "app" / "lib" / "x.so"), "new lib");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "app"), {}), 3);
}

TEST(SelfUpdateRules, HelperEnvironmentAndArguments) {
    std::vector<std::string> env{"HOME=/h", "CALVIX_PRETEND_VERSION=1.0.0",
                                 "PELLORA_LAUNCHER_PRETEND_VERSION=2",
                                 "CALVIX_PRETEND_VERSIONX=keep"};
    EXPECT_EQ(helper_environment(env, "calvix"),
              (std::vector<std::string>{"HOME=/h", "CALVIX_PRETEND_VERSIONX=keep"}));
    std::string sha(64, 'a');
    std::vector<std::string> args{
        "42", "/opt/t/calvix", "portable", "/c/a.zip", "/c/launcher-update", sha, "/d"};
    auto r = parse_finish_arguments(args);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->parent_pid, 42);
    EXPECT_EQ(r->staging, "/c/launcher-update");
    EXPECT_EQ(r->data_folder, "/d");
    for (auto bad :
         {std::vector<std::string>{"x", "/opt/t/calvix", "portable", "/a", "/s", sha, "/d"},
          std::vector<std::string>{"42", "/opt/t/calvix", "msi", "/a", "/s", sha, "/d"},
          std::vector<std::string>{"42", "/opt/t/calvix", "portable", "/a", "/s", "abc", "/d"},
          std::vector<std::string>{"42", "/opt/t/calvix", "portable", "/a", "/s", sha}})
        EXPECT_FALSE(parse_finish_arguments(bad));
}

// A stand-in executable that leaves a marker saying which one ran.
std::string stand_in(const fs::path& marker, const char* which) {
    // Written aside and renamed, so a marker that exists is whole.
    const std::string m = "'" + marker.string() + "'";
    return std::string("#!/bin/sh\necho ") + which + " > " + m + ".tmp && mv " + m + ".tmp " + m +
           "\n";
}

pid_t start_sleeper() {
    return testing::start_stand_in_parent({"/bin/sleep", "0.3"});
}

TEST_F(SelfUpdate, FinishWaitsSwapsAndStartsTheNewExecutable) {
    fs::path marker = dir / "marker";
    fs::path app = dir / "app";
    write_file(app / "calvix", stand_in(marker, "old"));
    fs::permissions(app / "calvix", fs::perms::owner_all);
    write_file(app / "portable.txt", "");
    write_file(dir / "data" / "self-update.txt", "v99.0.0\n1\n");
    make_zip(dir / "update.zip", {{"calvix", stand_in(marker, "new"), S_IFREG | 0755}});
    FinishRequest request{0,
                          app / "calvix",
                          dir / "update.zip",
                          dir / "cache" / "launcher-update",
                          sha256_file_hex(dir / "update.zip").value(),
                          dir / "data"};

    // A tampered archive replaces nothing and starts nothing.
    request.parent_pid = start_sleeper();
    ASSERT_GT(request.parent_pid, 0);
    write_file(dir / "good.zip", read_file(dir / "update.zip"));
    std::string tampered = read_file(dir / "update.zip");
    tampered[tampered.size() / 2] ^= 1;
    write_file(dir / "update.zip", tampered);
    auto r = finish_update(request);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              "the download doesn't match its published checksum, so it wasn't installed");
    EXPECT_EQ(read_file(app / "calvix"), stand_in(marker, "old"));
    waitpid(request.parent_pid, nullptr, 0);

    fs::rename(dir / "good.zip", dir / "update.zip");
    request.parent_pid = start_sleeper();
    ASSERT_GT(request.parent_pid, 0);
    ASSERT_TRUE(finish_update(request));
    int status = 0;
    // The parent had to be gone before anything was replaced.
    EXPECT_EQ(waitpid(request.parent_pid, &status, WNOHANG), request.parent_pid);
    EXPECT_EQ(read_file(app / "calvix"), stand_in(marker, "new"));
    EXPECT_TRUE(fs::exists(app / "portable.txt"));
    EXPECT_FALSE(fs::exists(dir / "data" / "self-update.txt"));
    EXPECT_FALSE(fs::exists(dir / "cache" / "launcher-update"));
    // Up to 30 s: the stand-in starts as a process of its own, slow to come
    // on a busy machine.
    for (int i = 0; i < 600 && !fs::exists(marker); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read_file(marker), "new\n");
}

// A parent that has already exited, not yet reaped, so its id stays its own.
pid_t exited_parent() {
    const pid_t pid = testing::start_stand_in_parent({"/bin/true"});
    if (pid <= 0) return 0;
    siginfo_t info{};
    ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    return pid;
}

// How many descriptors of this process are open on `path`.
int opened_in_this_process(const fs::path& path) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec) == path) ++count;
    }
    return count;
}

// The archive's name is a pipe that gives the proved archive to its first
// reader and another archive to any later one: a helper that proves one
// reading of the name and unpacks another would install the second.
TEST_F(SelfUpdate, FinishInstallsTheBytesItProved) {
    fs::path app = dir / "app";
    write_file(app / "calvix", "old");
    make_zip(dir / "proved.zip", {{"calvix", "#!/bin/sh\n# proved\n", S_IFREG | 0755}});
    make_zip(dir / "swapped.zip", {{"calvix", "#!/bin/sh\n# swapped\n", S_IFREG | 0755}});
    const std::string readings[] = {read_file(dir / "proved.zip"), read_file(dir / "swapped.zip")};
    fs::create_directories(dir / "downloads");
    ASSERT_EQ(::mkfifo((dir / "downloads" / "update.zip").c_str(), 0600), 0);
    const fs::path name = fs::canonical(dir / "downloads" / "update.zip");
    const pid_t parent = exited_parent();
    ASSERT_GT(parent, 0);
    std::atomic<bool> finished{false};
    std::thread writer([&] {
        // A reader that hangs up early must not end the test with SIGPIPE.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        auto wait_while = [&](auto&& busy) {
            while (!finished && busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        for (const std::string& bytes : readings) {
            // A reader that has not yet closed the pipe would take the next
            // reading as more of the first: wait until it has.
            wait_while([&] { return opened_in_this_process(name) > 0; });
            if (finished) return;
            int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            if (fd < 0) return;
            // The open returns once a reader has begun its own, which may
            // not yet hold a descriptor: until it does, the reader would
            // seem gone after this reading, and the next would join it.
            wait_while([&] { return opened_in_this_process(name) < 2; });
            std::string_view rest = bytes;
            while (!finished && !rest.empty()) {
                ssize_t n = ::write(fd, rest.data(), rest.size());
                if (n <= 0) break;
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            ::close(fd);
        }
    });
    FinishRequest request{parent,
                          app / "calvix",
                          name,
                          dir / "cache" / "launcher-update",
                          sha256_file_hex(dir / "proved.zip").value(),
                          dir / "data"};
    auto r = finish_update(request);
    finished = true;
    // A writer still waiting for a second reader is let go by this one.
    int last_reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer.join();
    ::close(last_reader);
    ::waitpid(request.parent_pid, nullptr, 0);
    EXPECT_TRUE(r) << r.error();
    EXPECT_EQ(read_file(app / "calvix"), "#!/bin/sh\n# proved\n");
    // The private copy it unpacked from is gone with it.
    for (const auto& entry : fs::directory_iterator(dir / "cache"))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".update-archive"))
            << entry.path();
}

// A signed archive that brings no runnable program where the old one was,
// or one that cannot start, leaves the installation as it was.
TEST_F(SelfUpdate, FinishKeepsTheOldCopyUntilTheNewOneStarts) {
    const fs::path app = dir / "app";
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        std::string text;
    } cases[] = {
        {"program is a folder",
         {{"calvix/", ""}, {"calvix/inner", "x"}, {"share/readme.txt", "99"}},
         "the update archive has no program 'calvix' to start"},
        {"program is not executable",
         {{"calvix", "#!/bin/sh\n"}, {"share/readme.txt", "99"}},
         "the update archive has no program 'calvix' to start"},
        {"program is missing",
         {{"share/readme.txt", "99"}},
         "the update archive has no program 'calvix' to start"},
        {"program does not start",
         {{"calvix", std::string(64, '\x7f'), S_IFREG | 0755}, {"share/readme.txt", "99"}},
         "the new calvix didn't start (couldn't start it (Exec format error)), so the update was "
         "undone"},
    };
    for (const auto& c : cases) {
        fs::remove_all(app);
        write_file(app / "calvix", "old exe");
        fs::permissions(app / "calvix", fs::perms::owner_all);
        write_file(app / "portable.txt", "");
        write_file(dir / "data" / "self-update.txt", "v99.0.0\n1\n");
        make_zip(dir / "update.zip", c.entries);
        FinishRequest request{exited_parent(),
                              app / "calvix",
                              dir / "update.zip",
                              dir / "cache" / "launcher-update",
                              sha256_file_hex(dir / "update.zip").value(),
                              dir / "data"};
        ASSERT_GT(request.parent_pid, 0);
        auto r = finish_update(request);
        ::waitpid(request.parent_pid, nullptr, 0);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error(), c.text) << c.what;
        EXPECT_EQ(read_file(app / "calvix"), "old exe") << c.what;
        // Nothing of the new copy and nothing set aside stays behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(app), {}), 2) << c.what;
        EXPECT_FALSE(fs::exists(dir / "cache" / "launcher-update")) << c.what;
        EXPECT_TRUE(fs::exists(dir / "data" / "self-update.txt")) << c.what;
    }
}

TEST_F(SelfUpdate, HelperIsACopyStartedWithTheJob) {
    fs::path seen = dir / "seen";
    // The stand-in for the running program reports its arguments, its
    // environment and its open descriptors.
    const std::string tmp = "'" + seen.string() + ".tmp'";
    write_file(dir / "bin" / "calvix", "#!/bin/sh\necho \"$@\" > " + tmp + "\nenv >> " + tmp +
                                           "\nls /proc/self/fd >> " + tmp + "\nmv " + tmp + " '" +
                                           seen.string() + "'\n");
    fs::permissions(dir / "bin" / "calvix", fs::perms::owner_all);
    ::setenv("CALVIX_PRETEND_VERSION", "1.0.0", 1);
    FinishRequest request{
        77,  "/opt/t/calvix", "/c/a.zip", dir / "cache" / "launcher-update", std::string(64, 'a'),
        "/d"};
    ASSERT_TRUE(spawn_update_helper("calvix", dir / "bin" / "calvix", dir / "cache", request));
    ::unsetenv("CALVIX_PRETEND_VERSION");
    EXPECT_TRUE(fs::exists(dir / "cache" / "launcher-update-helper" / "calvix"));
    // Up to 30 s, as above.
    for (int i = 0; i < 600 && !fs::exists(seen); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string text = read_file(seen);
    EXPECT_TRUE(text.starts_with("--finish-update 77 /opt/t/calvix portable /c/a.zip " +
                                 (dir / "cache" / "launcher-update").string() + " " +
                                 std::string(64, 'a') + " /d\n"))
        << text;
    EXPECT_EQ(text.find("CALVIX_PRETEND_VERSION"), std::string::npos);
    // Only the three standard streams (and the listing's own descriptor) are open.
    std::string fds = text.substr(text.rfind("\n0\n"));
    EXPECT_EQ(fds, "\n0\n1\n2\n3\n");
}

TEST_F(SelfUpdate, OnlyTheHelpersOwnCopyIsRemoved) {
    // `image` stands for the running program's image: the copy is removed
    // only when it is that very file, a plain one, in a helper folder.
    const fs::path helper = dir / "cache" / "launcher-update-helper";
    const fs::path other = dir / "other" / "calvix";
    const fs::path link = dir / "links" / "launcher-update-helper" / "calvix";
    const fs::path linked_folder = dir / "linked" / "launcher-update-helper";
    auto fresh = [&] {
        for (const char* d : {"cache", "other", "links", "linked"}) fs::remove_all(dir / d);
        write_file(helper / "calvix", "copy");
        write_file(other, "other");
        fs::create_directories(link.parent_path());
        fs::create_symlink(other, link);
        fs::create_directories(linked_folder.parent_path());
        fs::create_directory_symlink(other.parent_path(), linked_folder);
    };
    struct Case {
        const char* what;
        fs::path copy;
        fs::path image;
        bool removed;  // the copy and its folder
    } cases[] = {
        {"own copy", helper / "calvix", helper / "calvix", true},
        {"a newer copy over it", helper / "calvix", other, false},
        {"not in a helper folder", other, other, false},
        {"a link to the image", link, other, false},
        {"a helper folder that is a link", linked_folder / "calvix", other, false},
    };
    for (const Case& c : cases) {
        fresh();
        remove_helper_copy(c.copy, c.image);
        EXPECT_EQ(fs::exists(fs::symlink_status(c.copy)), !c.removed) << c.what;
        EXPECT_EQ(fs::exists(c.copy.parent_path()), !c.removed) << c.what;
        EXPECT_EQ(read_file(other), "other") << c.what;
    }
    // Beside anything else the copy goes and the folder stays.
    fresh();
    write_file(helper / "notes.txt", "");
    remove_helper_copy(helper / "calvix", helper / "calvix");
    EXPECT_FALSE(fs::exists(helper / "calvix"));
    EXPECT_TRUE(fs::exists(helper / "notes.txt"));
}

}  // namespace
}  // namespace ostrel::update
