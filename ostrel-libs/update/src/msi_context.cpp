// ostrel-libs/update/src/msi_context.cpp — the time-limited process runner.
#include "ostrel-libs/update/src/msi_context.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "ostrel-libs/update/src/fill.h"
#include "ostrel-libs/update/version.h"

namespace ostrel::update {
namespace {

// What one reader takes from its pipe. The reader shares it with the caller:
// a reader left running at the time limit may finish after the caller has
// returned, and must not write into the caller's frame then.
struct PipeText {
    std::string text;
    std::atomic<bool> done{false};
};

void read_all(int fd, std::shared_ptr<PipeText> into) {
    char buffer[4096];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        into->text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    into->done = true;
}

}  // namespace

calvix::Expected<std::string, std::string> run_with_time_limit(std::span<const std::string> argv,
                                                               std::string_view label,
                                                               std::chrono::nanoseconds limit) {
    if (argv.empty()) return std::unexpected(fill("couldn't start {} ({})", label, "no program"));
    int out_pipe[2], err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0)
        return std::unexpected(
            fill("couldn't start {} ({})", label, std::generic_category().message(errno)));
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        int e = errno;
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return std::unexpected(
            fill("couldn't start {} ({})", label, std::generic_category().message(e)));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    std::vector<std::string> text(argv.begin(), argv.end());
    std::vector<char*> args;
    for (auto& a : text) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, text[0].c_str(), &actions, nullptr, args.data(), ::environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (rc != 0) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return std::unexpected(
            fill("couldn't start {} ({})", label, std::generic_category().message(rc)));
    }
    const auto out = std::make_shared<PipeText>();
    const auto err = std::make_shared<PipeText>();
    std::thread out_reader(read_all, out_pipe[0], out);
    std::thread err_reader(read_all, err_pipe[0], err);
    const auto start = std::chrono::steady_clock::now();
    const std::string too_long =
        fill("{} didn't finish within {} seconds", label,
             std::chrono::duration_cast<std::chrono::seconds>(limit).count());
    auto late = [&] { return std::chrono::steady_clock::now() - start >= limit; };
    int status = 0;
    bool ended = false, timed_out = false;
    while (!ended) {
        pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            ended = true;
            break;
        }
        if (w < 0 && errno != EINTR) {
            timed_out = true;
            break;
        }
        if (late()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    // A grandchild may hold the pipes open; the limit covers the readers too.
    while (!timed_out && !(out->done && err->done)) {
        if (late())
            timed_out = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    if (timed_out) {
        // The readers end once every writer of the pipes is gone.
        out_reader.detach();
        err_reader.detach();
        return std::unexpected(too_long);
    }
    out_reader.join();
    err_reader.join();
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (code == 0) return std::move(out->text);
    std::string_view trimmed = trim_unicode_space(err->text);
    if (!trimmed.empty()) return std::unexpected(std::string(trimmed));
    return std::unexpected(fill("{} failed (exit code: {})", label, code));
}

}  // namespace ostrel::update
