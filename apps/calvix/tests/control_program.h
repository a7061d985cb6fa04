// apps/calvix/tests/control_program.h — the real program under a virtual
// display, driven over its control channel as an agent drives it: started
// with --control 0 and a temporary HOME (and any files to open), its start
// line read for the port and the token file, a line client that sends
// requests and reads replies, screenshots decoded to RGBA, and a clean stop.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/calvix/tests/program_env.h"
#include "core/base64.h"
#include "ui/control/control_wire.h"
#include "ui/control/tests/control_client.h"
#include "ui/control/tests/png_decode.h"

namespace calvix::app::testing {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Image = ui::control::testing::DecodedPng;
using ui::control::testing::decode_png;
using namespace std::chrono_literals;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A line-oriented client of the channel.
class Agent : public ui::control::testing::Client {
  public:
    using Client::Client;
    // How long a request waits for its reply: past the program's own wait
    // for the UI (60 s), whose time-out reply says the UI did not answer.
    std::chrono::milliseconds reply_wait = 75s;

    std::optional<std::string> line(std::chrono::milliseconds limit = 30s) {
        return read_line(limit);
    }
    // The reply to one request. When none comes (the server closed the
    // connection, the wait ran out, the reply was no JSON), a test failure
    // names the request and says why, with what became of the program, and
    // the reply is {"ok": false, "error": why, "noReply": true, "result":
    // {}}: the empty result gives the callers that read it without looking
    // at "ok" their defaults instead of a type error far from the cause. The
    // connection then counts as lost: a reply that came late would answer
    // the wrong request, so later requests get the same reply at once
    // without another failure. The program's own time-out reply (the UI did
    // not answer within its wait) is a failure naming the request too.
    Json request(const std::string& method, Json params = Json::object()) {
        const int id = ++id_;
        if (!lost_.empty()) return no_reply(lost_);
        std::string why;
        if (!connected()) {
            why = why_no_line();
        } else if (!send(
                       Json{{"id", id}, {"method", method}, {"params", std::move(params)}}.dump() +
                       "\n")) {
            why = std::string("sending failed: ") + std::strerror(errno);
        } else if (const auto reply = line(reply_wait)) {
            Json parsed = Json::parse(*reply, nullptr, false);
            if (!parsed.is_discarded()) {
                if (timed_out_in_program(parsed))
                    ADD_FAILURE() << "`" << method << "` (id " << id << ") got the program's "
                                  << "time-out reply: " << parsed.value("error", "")
                                  << (program_state ? "; " + program_state() : std::string());
                return parsed;
            }
            why = "the reply is not JSON: " + reply->substr(0, 200);
        } else {
            why = why_no_line();
        }
        lost_ = "no reply to `" + method + "` (id " + std::to_string(id) + "): " + why;
        if (program_state) lost_ += "; " + program_state();
        ADD_FAILURE() << lost_;
        return no_reply(lost_);
    }
    // Authenticates with the token; true when the server took it.
    bool authenticate(const std::string& token) {
        const Json reply = request("auth", {{"token", token}});
        return reply.is_object() && reply.value("ok", false);
    }
    bool closed_by_peer() { return closed_by_server(); }

    // What became of the program, for the failure of a request that got no
    // reply; unset for an agent that knows no program.
    std::function<std::string()> program_state;

  private:
    // The server's reply when the UI did not answer within its wait.
    static bool timed_out_in_program(const Json& reply) {
        if (!reply.is_object() || !reply.contains("error") || !reply["error"].is_string())
            return false;
        const std::string& error = reply["error"].get_ref<const std::string&>();
        return error == ui::control::kNeverTakenText || error == ui::control::kTakenText;
    }
    static Json no_reply(const std::string& why) {
        return Json{{"error", why}, {"noReply", true}, {"ok", false}, {"result", Json::object()}};
    }

    int id_ = 0;
    std::string lost_;  // why the connection counts as lost; empty while it is not
};

// The program started by `start` and stopped when the test ends.
class ControlProgram : public ::testing::Test {
  protected:
    // The temporary HOME, made before the program starts so that tests can
    // place the files it opens there.
    void make_home() {
        char pattern[] = "/tmp/calvix-agent-XXXXXX";
        home_ = ::mkdtemp(pattern);
        config_ = home_ / "config";
    }
    // Starts the program with the control channel on a free port, opening
    // `files`, on a virtual screen of `screen` ("WxHxDepth").
    void start(const std::vector<std::string>& files = {},
               const std::string& screen = "1440x900x24") {
        if (!virtual_display_available()) GTEST_SKIP() << kNoVirtualDisplay;
        if (home_.empty()) make_home();
        std::vector<std::pair<std::string, std::optional<std::string>>> changes = {
            {"HOME", home_.string()},
            {"XDG_CONFIG_HOME", config_.string()},
            {"CALVIX_CONTROL_TOKEN", std::nullopt},
            {"CALVIX_NO_PREFS", std::nullopt},
            {"CALVIX_CONTROL_PORT", std::nullopt}};
        changes.insert(changes.end(), env_changes_.begin(), env_changes_.end());
        const std::vector<std::string> env = environment_with(changes);
        std::vector<std::string> args = {virtual_display(),
                                         "-s",
                                         "-screen 0 " + screen,
                                         "sh",
                                         "-c",
                                         "echo \"$$ $DISPLAY $XAUTHORITY\" > \"$0\"; exec \"$@\"",
                                         (home_ / "pid").string(),
                                         calvix::test_paths::calvix_program(),
                                         "--control",
                                         "0"};
        args.insert(args.end(), files.begin(), files.end());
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
            // prompt, and the launcher ends its display only once it is gone.
            std::istringstream line(slurp(home_ / "pid"));
            long program = 0;
            if (line >> program && program > 0) ::kill(static_cast<pid_t>(program), SIGKILL);
            if (wait_exit(10s) == -1) {
                ::kill(child_, SIGTERM);
                if (wait_exit(10s) == -1) {
                    ::kill(child_, SIGKILL);
                    ::waitpid(child_, nullptr, 0);
                }
            }
        }
        std::error_code ec;
        if (!home_.empty()) fs::remove_all(home_, ec);
    }
    int wait_exit(std::chrono::seconds limit) {
        if (exited_) return exit_status_;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(child_, &status, WNOHANG) == child_) {
                exited_ = true;
                exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return exit_status_;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }
    // What became of the program: still running (with its state letter), or
    // gone and the status its launcher ended with; and the end of what it
    // wrote.
    std::string program_state() {
        std::string state;
        std::istringstream line(slurp(home_ / "pid"));
        long program = 0;
        const std::string stat = line >> program && program > 0
                                     ? slurp("/proc/" + std::to_string(program) + "/stat")
                                     : std::string();
        const std::size_t paren = stat.rfind(')');
        if (!exited_ && paren != std::string::npos && paren + 2 < stat.size() &&
            stat[paren + 2] != 'Z') {
            state = std::string("the program is still running (state ") + stat[paren + 2] + ")";
        } else if (const int status = exited_ ? exit_status_ : wait_exit(5s); status >= 0) {
            state = "the program has ended; its launcher exited with status " +
                    std::to_string(status) +
                    (status > 128 ? " (signal " + std::to_string(status - 128) + ")" : "");
        } else {
            state = "the program has ended; its launcher is still running";
        }
        const std::string out = slurp(out_);
        state += out.empty()
                     ? "; it wrote nothing"
                     : "; the end of what it wrote:\n" +
                           out.substr(out.size() - std::min<std::size_t>(out.size(), 2'000));
        return state;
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
    // The token written to the token file (without its line feed).
    static std::string token_in(const fs::path& token_file) {
        return slurp(token_file).substr(0, 64);
    }
    // Reads the start line and the token file and authenticates a new
    // connection; the connected agent, or none.
    std::unique_ptr<Agent> connect() {
        std::uint16_t port = 0;
        fs::path token_file;
        if (!read_start_line(port, token_file)) return nullptr;
        auto agent = std::make_unique<Agent>(port);
        agent->program_state = [this] { return program_state(); };
        if (!agent->authenticate(token_in(token_file))) return nullptr;
        return agent;
    }
    // Repeats `probe` until `done` holds for its answer or 20 s pass (input
    // lands one event a frame, and a loaded machine draws its frames
    // slowly); gives the last answer.
    static Json until(const std::function<Json()>& probe,
                      const std::function<bool(const Json&)>& done) {
        Json last;
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end) {
            last = probe();
            if (done(last)) return last;
            std::this_thread::sleep_for(50ms);
        }
        return last;
    }
    Json screenshot_base64(Agent& agent, Image& image) {
        const Json reply = agent.request("ui.screenshot");
        if (reply.value("ok", false)) {
            const auto bytes = base64_decode_bytes(reply["result"]["base64"].get<std::string>());
            png_uint_32 format = 0;
            if (bytes) image = decode_png(*bytes, &format);
            EXPECT_EQ(format, static_cast<png_uint_32>(PNG_FORMAT_RGBA));
        }
        return reply;
    }

    // Writes a picture read through the X server under the test's name in
    // JOURNEY_SHOTS (when set), for a person to look at.
    static void keep_screen_image(const Image& image, const std::string& tag) {
        const char* folder = std::getenv("JOURNEY_SHOTS");
        if (!folder || !*folder || image.rgba.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = std::string(folder) + "/" + info->test_suite_name() + "." +
                                 info->name() + "." + tag + ".png";
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = image.width;
        png.height = image.height;
        png.format = PNG_FORMAT_RGBA;
        png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr);
    }

    fs::path home_, config_, out_;
    // More changes to the program's environment (a value sets, nullopt
    // removes), made before `start`.
    std::vector<std::pair<std::string, std::optional<std::string>>> env_changes_;
    pid_t child_ = -1;
    bool exited_ = false;
    int exit_status_ = -1;  // the launcher's, once it has exited
};

}  // namespace calvix::app::testing
