// apps/calvix/tests/agent_reply_test.cpp — the journeys' agent when a
// request gets no reply: the test fails where the request was made, naming
// it and saying why (the server closed the connection after so many bytes,
// the wait ran out, the connection never opened, the program ended with its
// status), and the callers get a reply that reads as failed instead of a
// value that throws a type error later.
#include <gtest/gtest-spi.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <thread>
#include <vector>

#include "apps/calvix/tests/control_program.h"

namespace calvix::app {
namespace {

using testing::Agent;

// A listener on a free loopback port whose one connection is served by
// `serve` (given the accepted socket) on a thread of its own.
class FakeServer {
  public:
    template <class F>
    explicit FakeServer(F serve) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this, serve] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            serve(fd);
            ::close(fd);
        });
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;
    ~FakeServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::uint16_t port() const { return port_; }

  private:
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// Reads one request line from `fd`.
void read_request(int fd) {
    char c = 0;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') {
    }
}

// The failures `request` records, each message as the agent wrote it.
std::vector<std::string> failures_of(Agent& agent, const std::string& method,
                                     testing::Json& reply) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        reply = agent.request(method);
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) {
        std::string message = results.GetTestPartResult(i).message();
        // ADD_FAILURE's own first line, and the traces gtest adds after.
        if (message.starts_with("Failed\n")) message.erase(0, 7);
        message = message.substr(0, message.find("\nGoogle Test trace:"));
        out.push_back(std::move(message));
    }
    return out;
}

TEST(AgentReply, ARequestWithoutAReplyFailsNamingItAndWhy) {
    using testing::Json;
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        void (*serve)(int fd);
        std::string why;
        bool answers_first = false;  // a first request is answered
    };
    const Case cases[] = {
        {"closed after part of a line",
         [](int fd) {
             read_request(fd);
             ::send(fd, "{\"id\"", 5, MSG_NOSIGNAL);
         },
         "the server closed the connection (5 bytes received on the connection, 5 of them in "
         "an unfinished line)"},
        {"closed after a whole reply",
         [](int fd) {
             read_request(fd);
             ::send(fd, "{\"id\":0}\n", 9, MSG_NOSIGNAL);
             read_request(fd);
         },
         "the server closed the connection (9 bytes received on the connection, 0 of them in "
         "an unfinished line)",
         true},
        {"silent",
         [](int fd) {
             read_request(fd);
             read_request(fd);
         },
         "no reply line within 0.3 s"},
        {"not JSON",
         [](int fd) {
             read_request(fd);
             ::send(fd, "]\n", 2, MSG_NOSIGNAL);
             read_request(fd);
         },
         "the reply is not JSON: ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server(c.serve);
        ASSERT_NE(server.port(), 0);
        Agent agent(server.port());
        agent.reply_wait = 300ms;
        if (c.answers_first) EXPECT_EQ(agent.request("ui.inspect"), Json({{"id", 0}}));
        Json reply;
        const std::vector<std::string> failures = failures_of(agent, "cell.get", reply);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(failures[0].starts_with("no reply to `cell.get` (id ")) << failures[0];
        EXPECT_NE(failures[0].find(c.why), std::string::npos) << failures[0];
        EXPECT_EQ(reply.value("ok", true), false);
        EXPECT_EQ(reply.value("error", ""), failures[0]);
        EXPECT_EQ(reply["result"], Json::object());
        // The connection counts as lost: the next request fails at once,
        // without a second failure, and says why.
        Json next;
        EXPECT_TRUE(failures_of(agent, "ui.inspect", next).empty());
        EXPECT_EQ(next.value("error", ""), failures[0]);
    }
}

// The program's word that its UI did not answer in time fails the test
// where the request was made; the connection goes on.
TEST(AgentReply, TheProgramsTimeOutReplyFailsNamingTheRequest) {
    using testing::Json;
    FakeServer server([](int fd) {
        read_request(fd);
        const std::string timed_out =
            Json{{"error", ui::control::kNeverTakenText}, {"id", 1}, {"ok", false}}.dump() +
            "\n{\"id\":2,\"ok\":true}\n";
        ::send(fd, timed_out.data(), timed_out.size(), MSG_NOSIGNAL);
        read_request(fd);
    });
    Agent agent(server.port());
    Json reply;
    const std::vector<std::string> failures = failures_of(agent, "ui.inspect", reply);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "`ui.inspect` (id 1) got the program's time-out reply: " +
                               std::string(ui::control::kNeverTakenText));
    EXPECT_EQ(reply.value("id", 0), 1);
    EXPECT_TRUE(failures_of(agent, "ui.inspect", reply).empty());
    EXPECT_EQ(reply.value("id", 0), 2);
}

TEST(AgentReply, ARequestOnAConnectionThatNeverOpenedSaysSo) {
    using testing::Json;
    std::uint16_t port = 0;
    {
        FakeServer server([](int) {});
        port = server.port();
    }
    Agent agent(port);
    Json reply;
    const std::vector<std::string> failures = failures_of(agent, "ui.inspect", reply);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "no reply to `ui.inspect` (id 1): could not connect to 127.0.0.1:" +
                               std::to_string(port) + ": Connection refused");
    EXPECT_FALSE(reply.value("ok", true));
}

class AgentOfTheProgram : public testing::ControlProgram {};

// The program killed under the agent: the failure says the connection ended
// and how the program ended.
TEST_F(AgentOfTheProgram, ARequestToAProgramThatEndedSaysHowItEnded) {
    using testing::Json;
    using testing::slurp;
    using namespace std::chrono_literals;
    start();
    if (IsSkipped()) return;
    const auto agent = connect();
    ASSERT_TRUE(agent) << slurp(out_);
    EXPECT_TRUE(agent->request("ui.inspect").value("ok", false));
    std::istringstream line(slurp(home_ / "pid"));
    long program = 0;
    ASSERT_TRUE(line >> program && program > 0);
    ::kill(static_cast<pid_t>(program), SIGKILL);
    ASSERT_EQ(wait_exit(30s), 128 + SIGKILL);
    Json reply;
    const std::vector<std::string> failures = failures_of(*agent, "cell.get", reply);
    ASSERT_EQ(failures.size(), 1u);
    // Its socket closed with the program: the end of stream, or a reset when
    // the request reached it first.
    EXPECT_TRUE(failures[0].starts_with("no reply to `cell.get` (id 3): the server closed the "
                                        "connection") ||
                failures[0].starts_with("no reply to `cell.get` (id 3): reading failed: "
                                        "Connection reset by peer"))
        << failures[0];
    EXPECT_NE(failures[0].find("the program has ended; its launcher exited with status 137 "
                               "(signal 9)"),
              std::string::npos)
        << failures[0];
}

}  // namespace
}  // namespace calvix::app
