// apps/calvix/tests/agent_program.h — the real program as an agent sees it:
// started under a virtual display with --control 0 and a temporary HOME,
// the port and token read from its start line, a line-oriented client, and
// the display's name and authority for tools that look at its windows.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/calvix/tests/program_env.h"
#include "ui/control/tests/control_client.h"

namespace calvix::app::testing {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A line-oriented client of the channel.
class Agent : public ui::control::testing::Client {
  public:
    using Client::Client;
    std::optional<std::string> line(std::chrono::milliseconds limit = 30s) {
        return read_line(limit);
    }
    Json request(const std::string& method, Json params = Json::object()) {
        send(Json{{"id", ++id_}, {"method", method}, {"params", std::move(params)}}.dump() + "\n");
        const auto reply = line();
        return reply ? Json::parse(*reply) : Json("no reply");
    }
    bool closed_by_peer() { return closed_by_server(); }

  private:
    int id_ = 0;
};

class AgentProgram : public ::testing::Test {
  protected:
    // Starts the program on a virtual screen of `screen` ("WxHxDepth").
    void start(const std::string& screen) {
        if (!on_path("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        char pattern[] = "/tmp/calvix-agent-XXXXXX";
        home_ = ::mkdtemp(pattern);
        config_ = home_ / "config";
        const std::vector<std::string> env =
            environment_with({{"HOME", home_.string()},
                              {"XDG_CONFIG_HOME", config_.string()},
                              {"CALVIX_CONTROL_TOKEN", std::nullopt},
                              {"CALVIX_NO_PREFS", std::nullopt},
                              {"CALVIX_CONTROL_PORT", std::nullopt}});
        const std::vector<std::string> args = {
            "xvfb-run",
            "-a",
            "-s",
            "-screen 0 " + screen,
            "sh",
            "-c",
            "echo \"$$ $DISPLAY $XAUTHORITY\" > \"$0\"; exec \"$@\"",
            (home_ / "pid").string(),
            CALVIX_PROGRAM,
            "--control",
            "0"};
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        out_ = home_ / "out.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        ASSERT_EQ(::posix_spawnp(&child_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    void TearDown() override {
        if (child_ > 0 && !exited_) {
            // The program itself first: a failed test may leave it at a save
            // prompt, and xvfb-run ends its display only once it is gone.
            std::istringstream line(slurp(home_ / "pid"));
            long program = 0;
            if (line >> program && program > 0) ::kill(static_cast<pid_t>(program), SIGKILL);
            if (wait_exit(10s) != -1) return remove_home();
            ::kill(child_, SIGTERM);
            if (wait_exit(10s) == -1) {
                ::kill(child_, SIGKILL);
                ::waitpid(child_, nullptr, 0);
            }
        }
        remove_home();
    }
    void remove_home() {
        std::error_code ec;
        if (!home_.empty()) fs::remove_all(home_, ec);
    }
    int wait_exit(std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(child_, &status, WNOHANG) == child_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    // The port and token file from the start line on standard error.
    bool read_start_line(std::uint16_t& port, fs::path& token_file) {
        const std::regex start(
            R"(calvix: control channel on 127\.0\.0\.1:(\d+); its token is in (\S+) \(calvix-cli reads it\))");
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < end) {
            const std::string out = slurp(out_);
            std::smatch m;
            if (std::regex_search(out, m, start)) {
                port = static_cast<std::uint16_t>(std::stoul(m[1]));
                token_file = m[2].str();
                return true;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // The virtual display's name and authority file, as the program's shell
    // wrote them before starting it.
    std::pair<std::string, std::string> display() const {
        std::istringstream line(slurp(home_ / "pid"));
        std::string pid, name, authority;
        line >> pid >> name >> authority;
        return {name, authority};
    }
    // An agent signed in with the program's token (the test fails without).
    std::unique_ptr<Agent> signed_in_agent() {
        std::uint16_t port = 0;
        fs::path token_file;
        if (!read_start_line(port, token_file)) {
            ADD_FAILURE() << slurp(out_);
            return nullptr;
        }
        auto agent = std::make_unique<Agent>(port);
        const std::string token = slurp(token_file).substr(0, 64);
        if (!agent->request("auth", {{"token", token}}).value("ok", false)) {
            ADD_FAILURE() << "not authenticated";
            return nullptr;
        }
        return agent;
    }

    fs::path home_, config_, out_;
    pid_t child_ = -1;
    bool exited_ = false;
};

}  // namespace calvix::app::testing
