// mcp/tests/control_auth_test.cpp — the token file and its folder, token
// text, the first-line check and the token taken from the environment.
#include "mcp/control_auth.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace calvix::mcp {
namespace {

namespace fs = std::filesystem;

// A temporary HOME for one test, put back afterwards.
class TempHome : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("HOME");
        // The value is copied because the pointer from getenv may no longer hold once HOME is set
        // again below. An unset HOME leaves old_home_ without a value, which TearDown answers with
        // unsetenv.
        if (old) old_home_ = old;
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable array, and home_ can be taken from it only after the call.
        char pattern[] = "/tmp/calvix-home-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (old_home_) {
            ::setenv("HOME", old_home_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
        std::error_code ec;
        // Tests leave folders with odd modes, and remove_all cannot empty a folder it may not read
        // or search, so the owner's rights come back first. The error_code forms keep a missing
        // .calvix from throwing.
        fs::permissions(home_, fs::perms::owner_all, ec);
        fs::permissions(home_ + "/.calvix", fs::perms::owner_all, ec);
        fs::remove_all(home_, ec);
    }
    static unsigned mode_of(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a match
        // with 0600 also shows that none of these is set.
        return st.st_mode & 07777;
    }
    static std::string read_all(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string home_;
    std::optional<std::string> old_home_;
};

using TokenFile = TempHome;

TEST_F(TokenFile, WrittenWithOwnerOnlyModesInAFreshFolder) {
    const std::string token(64, 'a');
    const auto path = write_token_file(4242, token);
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, home_ + "/.calvix/control-4242.token");
    EXPECT_EQ(read_all(*path), token + "\n");
    EXPECT_EQ(read_all(*path).size(), 65u);
    EXPECT_EQ(mode_of(*path), 0600u);
    EXPECT_EQ(mode_of(home_ + "/.calvix"), 0700u);
}

TEST_F(TokenFile, FolderMadeUnderAStrictUmaskStillGetsItsExactModes) {
    // A umask of 0777 strips every permission bit from newly created files and folders, so asking
    // mkdir or open for the right mode is not enough here. The old umask is restored before the
    // first assertion, since it holds for the whole process and a failed ASSERT returns at once.
    const mode_t old = ::umask(0777);
    const auto path = write_token_file(1, "0123456789abcdef");
    ::umask(old);
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(mode_of(home_ + "/.calvix"), 0700u);
    EXPECT_EQ(mode_of(*path), 0600u);
}

TEST_F(TokenFile, StaleFileIsReplacedEvenWhenReadOnly) {
    ASSERT_TRUE(write_token_file(7, std::string(64, 'b')));
    const std::string path = home_ + "/.calvix/control-7.token";
    // Mode 0400 stops an ordinary owner from opening the file for writing, so the second call
    // cannot succeed by simply truncating and refilling it.
    ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
    ASSERT_TRUE(write_token_file(7, std::string(64, 'c')));
    EXPECT_EQ(read_all(path), std::string(64, 'c') + "\n");
    EXPECT_EQ(mode_of(path), 0600u);
}

TEST_F(TokenFile, LinkPlantedUnderTheFileNameIsNeverWrittenThrough) {
    ASSERT_EQ(::mkdir((home_ + "/.calvix").c_str(), 0700), 0);
    const std::string victim = home_ + "/victim";
    std::ofstream(victim) << "keep";
    const std::string path = home_ + "/.calvix/control-9.token";
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_TRUE(write_token_file(9, std::string(64, 'd')));
    EXPECT_EQ(read_all(victim), "keep");
    struct stat st {};
    // stat would follow a surviving link to the victim and report a regular file as well; lstat
    // shows that the link itself was replaced.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

struct FolderCase {
    const char* name;
    // Prepares $HOME/.calvix in some unfit way.
    void (*prepare)(const std::string& home);
    const char* message_part;
};

// The modes are set with chmod after mkdir because the umask cuts the mode given to mkdir: under
// 022 a request for 0777 would give 0755.
const FolderCase kUnfitFolders[] = {
    {"symlink to a directory",
     [](const std::string& home) {
         ::mkdir((home + "/elsewhere").c_str(), 0700);
         ::symlink((home + "/elsewhere").c_str(), (home + "/.calvix").c_str());
     },
     "is not a real directory"},
    {"a plain file", [](const std::string& home) { std::ofstream(home + "/.calvix") << "x"; },
     "is not a real directory"},
    {"group-readable",
     [](const std::string& home) {
         ::mkdir((home + "/.calvix").c_str(), 0700);
         ::chmod((home + "/.calvix").c_str(), 0750);
     },
     "has mode 0750; it must be 0700"},
    {"world-writable",
     [](const std::string& home) {
         ::mkdir((home + "/.calvix").c_str(), 0700);
         ::chmod((home + "/.calvix").c_str(), 0777);
     },
     "has mode 0777; it must be 0700"},
};

// Runs `child` in a forked process and gives its exit status, or 100 plus
// the signal that ended it.
template <class F>
int in_child(F child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        child();
        std::exit(0);  // a normal exit, with its exit handlers
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by SIGKILL, signal 9, gives 109. Exit codes chosen by a child have to stay
    // below 100 to remain distinct.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(TokenFile, RemovedWhenTheProgramExits) {
    const std::string path = home_ + "/.calvix/control-31.token";
    EXPECT_EQ(
        in_child([] {
            // Code 2 means the write failed and 3 that the file was missing straight after it.
            // Only a 0 shows that the file existed while the child ran, which gives the check
            // after its exit its meaning.
            if (!write_token_file(31, std::string(64, 'a'))) std::exit(2);
            if (::access((std::string(std::getenv("HOME")) + "/.calvix/control-31.token").c_str(),
                         F_OK) != 0)
                std::exit(3);
        }),
        0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(TokenFile, FilesOfProgramsThatNoLongerRunAreRemovedAtStart) {
    const std::string folder = home_ + "/.calvix/";
    // This process runs: its file stays.
    ASSERT_TRUE(write_token_file(11, std::string(64, 'a')));
    // A program killed while it ran leaves its file.
    int ready[2];
    // The pipe tells the parent when the child's file is in place: read blocks until the child has
    // written its one byte, so the kill cannot come too early.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t killed = ::fork();
    if (killed == 0) {
        if (write_token_file(12, std::string(64, 'b'))) (void)!::write(ready[1], "!", 1);
        // The child must not leave by a normal exit, which would remove the file. The loop is
        // needed because pause returns after a handled signal.
        for (;;) ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(fs::exists(folder + "control-12.token"));
    // A file nobody holds, and a file of another kind.
    std::ofstream(folder + "control-13.token") << std::string(64, 'c') << "\n";
    std::ofstream(folder + "notes.txt") << "kept";

    // This call does the sweep. File 12 lost its holder with the killed child and 13 never had
    // one, so both go; 11 still belongs to this process, and notes.txt does not have the name of a
    // token file.
    ASSERT_TRUE(write_token_file(14, std::string(64, 'd')));
    EXPECT_TRUE(fs::exists(folder + "control-11.token"));
    EXPECT_FALSE(fs::exists(folder + "control-12.token"));
    EXPECT_FALSE(fs::exists(folder + "control-13.token"));
    EXPECT_TRUE(fs::exists(folder + "control-14.token"));
    EXPECT_TRUE(fs::exists(folder + "notes.txt"));
    EXPECT_EQ(read_all(folder + "control-11.token"), std::string(64, 'a') + "\n");
}

TEST_F(TokenFile, UnfitFolderIsRefusedAndNothingIsWritten) {
    for (const FolderCase& c : kUnfitFolders) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts without the leftovers of the one before. remove_all deletes a symbolic
        // link without following it, so the link's target needs a removal of its own.
        fs::remove_all(home_ + "/.calvix", ec);
        fs::remove_all(home_ + "/elsewhere", ec);
        c.prepare(home_);
        const auto path = write_token_file(5, std::string(64, 'e'));
        ASSERT_FALSE(path);
        EXPECT_NE(path.error().find(c.message_part), std::string::npos) << path.error();
        EXPECT_FALSE(fs::exists(home_ + "/elsewhere/control-5.token"));
    }
}

TEST_F(TokenFile, FolderOfAnotherUserIsRefused) {
    // Only root can hand a folder to another user.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder someone else owns";
    const std::string folder = home_ + "/.calvix";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The mode stays at the accepted 0700, so the owner is the only ground for refusal. Root could
    // write here regardless, which means the refusal has to come from an explicit check and not
    // from a failed write.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const auto path = write_token_file(5, std::string(64, 'e'));
    ASSERT_FALSE(path);
    EXPECT_EQ(path.error(), "the token folder " + folder + " belongs to another user");
    EXPECT_FALSE(fs::exists(folder + "/control-5.token"));
}

TEST_F(TokenFile, NoHomeMeansNoPathAndTheStartFails) {
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        if (value) {
            ::setenv("HOME", value, 1);
        } else {
            ::unsetenv("HOME");
        }
        EXPECT_FALSE(token_file_path(80));
        const auto path = write_token_file(80, std::string(64, 'f'));
        ASSERT_FALSE(path);
        EXPECT_EQ(path.error(), "no user folder for the control token");
    }
}

TEST(HexLower, TwoLowercaseDigitsPerByte) {
    const std::uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(hex_lower(bytes), "00abff");
    EXPECT_EQ(hex_lower({}), "");
}

TEST(AuthCheck, TableOfFirstLines) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string line;
        bool accepted;
        const char* reply;
    };
    const std::string ok7 = R"({"id":7,"ok":true,"result":"authenticated"})";
    const std::string refused = R"({"error":"authentication required","ok":false})";
    // The accepted cases vary what may differ: blanks before the object, CR LF at the end, the
    // order of keys, and an id that is a number, a string or absent, the last answered with null.
    // Among the refused ones are a method in the wrong case, a token that is a number, a token one
    // character too long, and 201 open brackets.
    const Case cases[] = {
        {R"({"method":"auth","params":{"token":")" + token +
             R"("},"id":7})"
             "\n",
         true, ok7.c_str()},
        {"  \r"
         R"({"id":"x","method":"auth","params":{"token":")" +
             token + "\"}}\r\n",
         true, R"({"id":"x","ok":true,"result":"authenticated"})"},
        {R"({"method":"auth","params":{"token":")" + token + "\"}}\n", true,
         R"({"id":null,"ok":true,"result":"authenticated"})"},
        {R"({"method":"Auth","params":{"token":")" + token + "\"},\"id\":7}\n", false,
         refused.c_str()},
        {R"({"method":"auth ","params":{"token":")" + token + "\"},\"id\":7}\n", false,
         refused.c_str()},
        {R"({"method":"auth","id":7})"
         "\n",
         false, refused.c_str()},
        {R"({"method":"auth","params":{"token":12},"id":7})"
         "\n",
         false, refused.c_str()},
        {R"({"method":"auth","params":[")" + token + "\"],\"id\":7}\n", false, refused.c_str()},
        {R"({"method":"auth","params":{"token":""},"id":7})"
         "\n",
         false, refused.c_str()},
        {R"({"method":"auth","params":{"token":")" + token + "0\"}}\n", false, refused.c_str()},
        {"[" + std::string(200, '[') + "\n", false, refused.c_str()},
        {"not json\n", false, refused.c_str()},
        {"\"auth\"\n", false, refused.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const AuthCheck check = check_auth_request(c.line, token);
        EXPECT_EQ(check.accepted, c.accepted);
        EXPECT_EQ(check.reply.dump(), c.reply);
    }
}

TEST(AuthCheck, EmptyServerTokenAcceptsNothing) {
    EXPECT_FALSE(check_auth_request(R"({"method":"auth","params":{"token":""}})", "").accepted);
}

TEST(TokensMatch, DifferingOnlyInTheLastByteIsRefused) {
    const std::string token(64, 'a');
    std::string last = token;
    last.back() = 'b';
    std::string first = token;
    first.front() = 'b';
    EXPECT_TRUE(tokens_match(token, token));
    EXPECT_FALSE(tokens_match(last, token));
    EXPECT_FALSE(tokens_match(first, token));
    EXPECT_FALSE(tokens_match(token.substr(1), token));
}

// A difference in the first byte must not be answered faster than one in the
// last: the comparison reads every byte. Timing on a shared machine is noisy,
// so the test only catches an early exit, which would make the first-byte
// case many times faster on a long token.
TEST(TokensMatch, TimeDoesNotDependOnWhereTheTokensDiffer) {
    const std::string token(1 << 16, 'a');
    std::string first = token;
    first.front() = 'b';
    std::string last = token;
    last.back() = 'b';
    auto time_of = [&](const std::string& given) {
        // The shortest of 30 rounds counts, as interruptions can only lengthen a round.
        auto best = std::chrono::nanoseconds::max();
        for (int round = 0; round < 30; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const bool match = tokens_match(given, token);
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_FALSE(match);
            best = std::min(best, std::chrono::duration_cast<std::chrono::nanoseconds>(took));
        }
        return best.count();
    };
    const auto first_ns = time_of(first);
    const auto last_ns = time_of(last);
    // The check works in one direction only. An early exit taking 100 ns for the first byte
    // against 20000 ns for the last would compare 400 with 20000 and fail, while a ratio below
    // four passes.
    EXPECT_GT(first_ns * 4, last_ns) << "first " << first_ns << " ns, last " << last_ns << " ns";
}

class EnvToken : public ::testing::Test {
  protected:
    void TearDown() override { ::unsetenv(kControlTokenVariable); }
};

TEST_F(EnvToken, PreferredOverTheCommandLineAndRemovedOnceRead) {
    ::setenv(kControlTokenVariable, "from-the-environment-0123", 1);
    EXPECT_EQ(choose_control_token(std::string("from-the-command-line")),
              "from-the-environment-0123");
    EXPECT_EQ(std::getenv(kControlTokenVariable), nullptr);
    // Read once: a second look finds nothing and the command line counts.
    EXPECT_EQ(choose_control_token(std::string("from-the-command-line")), "from-the-command-line");
}

// Run as a program of its own by the test below, with the token in the
// environment it starts with.
TEST_F(EnvToken, ChildStartingEnvironmentLosesTheToken) {
    const char* marker = std::getenv("CALVIX_TEST_ENVIRON_CHILD");
    if (marker == nullptr) GTEST_SKIP() << "run by StartingEnvironmentNoLongerShowsTheToken";
    const std::string secret = "environ-secret-0123456789abcdef";
    const auto environ_text = [] {
        // On Linux this file shows the environment block the process was started with. unsetenv
        // only drops the variable from the list of pointers, so the token vanishes from here only
        // if its bytes are overwritten in place.
        std::ifstream in("/proc/self/environ", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // Code 3 means the token was not visible to begin with, so the last check would prove nothing;
    // 4 means a wrong token was returned, and 5 that it is still visible. _Exit hands the code
    // straight to the parent, past the test framework's own.
    if (environ_text().find(secret) == std::string::npos) std::_Exit(3);
    if (take_env_control_token() != secret) std::_Exit(4);
    std::_Exit(environ_text().find(secret) == std::string::npos ? 42 : 5);
}

TEST_F(EnvToken, StartingEnvironmentNoLongerShowsTheToken) {
    // A new program is needed because a variable added with setenv does not appear in the starting
    // environment block.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> env = {
            "CALVIX_TEST_ENVIRON_CHILD=1",
            std::string(kControlTokenVariable) + "=environ-secret-0123456789abcdef"};
        std::vector<char*> envp;
        // The loop takes references: envp points into the strings of env, which must stay in place
        // until execve has copied them.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=EnvToken.ChildStartingEnvironmentLosesTheToken";
        char* argv[] = {const_cast<char*>("control_auth_child"), filter.data(), nullptr};
        ::execve("/proc/self/exe", argv, envp.data());
        // Reached only if execve fails. Without it the forked copy would go on as a second test
        // run.
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Google Test itself ends with 0 or 1, so 42 cannot come from a child that skipped the test or
    // whose filter matched none.
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

TEST_F(EnvToken, BlankVariableIsRemovedAndDoesNotHideTheCommandLine) {
    ::setenv(kControlTokenVariable, "  ", 1);
    EXPECT_EQ(choose_control_token(std::string("given")), "given");
    EXPECT_EQ(std::getenv(kControlTokenVariable), nullptr);
    EXPECT_EQ(choose_control_token(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace calvix::mcp
