// ui/host/spawn_program.cpp — posix_spawnp with a cleaned environment and
// clean signal handling; a detached child is reaped by a small thread so it
// never stays a zombie.
#include "ui/host/spawn_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace calvix::ui {

namespace {

// Variables a started program must not inherit: the control channel's token.
constexpr std::string_view kSecretVariables[] = {"CALVIX_CONTROL_TOKEN="};

std::string error_text(int e) {
    return std::error_code(e, std::generic_category()).message();
}

struct Argv {
    std::vector<std::string> env_storage;
    std::vector<char*> argv;
    std::vector<char*> envp;

    explicit Argv(const std::vector<std::string>& arguments) : env_storage(child_environment()) {
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (std::string& e : env_storage) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
};

// Spawn attributes that start the child with no signal blocked and every
// signal at its default action. The thread that waits for the close signals
// blocks SIGINT and SIGTERM in this process, and signals the process
// ignores stay ignored across exec: a picker or a program xdg-open starts
// would otherwise shrug off a plain kill and the SIGTERM of a logout.
class CleanSignals {
  public:
    CleanSignals() {
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attr_, &none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        posix_spawnattr_setsigdefault(&attr_, &all);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~CleanSignals() { posix_spawnattr_destroy(&attr_); }
    CleanSignals(const CleanSignals&) = delete;
    CleanSignals& operator=(const CleanSignals&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

  private:
    posix_spawnattr_t attr_;
};

void wait_for(pid_t pid, int* status) {
    while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

std::vector<std::string> child_environment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry = *e;
        bool secret = false;
        for (std::string_view name : kSecretVariables) secret = secret || entry.starts_with(name);
        if (!secret) env.emplace_back(entry);
    }
    return env;
}

calvix::Expected<void, std::string> spawn_detached(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::unexpected(error_text(EINVAL));
    Argv argv(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const CleanSignals signals;
    pid_t pid = 0;
    const int e = ::posix_spawnp(&pid, argv.argv[0], &actions, signals.get(), argv.argv.data(),
                                 argv.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (e != 0) return std::unexpected(error_text(e));
    std::thread([pid] {
        int status = 0;
        wait_for(pid, &status);
    }).detach();
    return {};
}

calvix::Expected<ProgramOutput, std::string> run_and_capture(
    const std::vector<std::string>& arguments, std::size_t max_output) {
    if (arguments.empty()) return std::unexpected(error_text(EINVAL));
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::unexpected(error_text(errno));
    Argv argv(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    const CleanSignals signals;
    pid_t pid = 0;
    const int e = ::posix_spawnp(&pid, argv.argv[0], &actions, signals.get(), argv.argv.data(),
                                 argv.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (e != 0) {
        ::close(pipe_fds[0]);
        return std::unexpected(error_text(e));
    }
    ProgramOutput result;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::size_t room = max_output - std::min(max_output, result.out.size());
        result.out.append(buffer, std::min(room, static_cast<std::size_t>(n)));
    }
    ::close(pipe_fds[0]);
    int status = 0;
    wait_for(pid, &status);
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace calvix::ui
