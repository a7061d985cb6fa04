// ui/control/tests/control_server_test.cpp — the control server over loopback
// with a fake UI side: authentication and its limits, the request loop, each
// bad request with its exact closing reply, and the time-out replies.
#include "ui/control/control_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "ui/control/control_wire.h"
#include "ui/control/tests/control_client.h"
#include "ui/control/tests/loopback_clients.h"

namespace calvix::ui::control {
namespace {

using namespace std::chrono_literals;
using testing::Client;
using testing::ClientKind;

const std::string kToken = "0123456789abcdef-control-test";

std::string auth_line(std::string_view token, std::string_view id = "1") {
    return R"({"method":"auth","params":{"token":")" + std::string(token) + R"("},"id":)" +
           std::string(id) + "}\n";
}

// The reply of the first of up to 50 new connections that gets one to its
// login: a freed slot is seen by the server a moment after the peer leaves.
std::optional<std::string> first_authentication(std::uint16_t port) {
    std::optional<std::string> reply;
    for (int attempt = 0; attempt < 50 && !reply; ++attempt) {
        Client c(port);
        c.send(auth_line(kToken));
        reply = c.read_line(1'000ms);
        if (!reply) std::this_thread::sleep_for(50ms);
    }
    return reply;
}

// The UI side: woken by the server's repaint request, it answers every request
// with {"ok": true, "result": {"method", "params"}} (method "written": a
// result written as text already) — unless told to hold, or to watch: take
// the requests from the channel without starting them, as the UI does with
// those that wait behind a macro run.
class FakeUi {
  public:
    // RunBounded: a run over frames under a limit of its own ("bound_ms"),
    // answered after "answer_ms" or, without it, held.
    enum class Mode { Answer, Ignore, TakeAndHold, RunBounded, Watch };

    FakeUi() = default;
    ~FakeUi() { stop(); }

    std::function<void()> waker() {
        return [this] {
            std::lock_guard lock(mutex_);
            woken_ = true;
            wake_.notify_one();
        };
    }
    void run(RequestReceiver receiver) {
        thread_ = std::thread([this, r = std::move(receiver)]() mutable { loop(r); });
    }
    void set_mode(Mode mode) { mode_.store(mode); }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_one();
        }
        if (thread_.joinable()) thread_.join();
    }
    std::vector<ControlRequest> held;

    // The watched requests taken so far.
    std::size_t watched() {
        std::lock_guard lock(watched_mutex_);
        return watched_.size();
    }
    ControlRequestState watched_state(std::size_t i) {
        std::lock_guard lock(watched_mutex_);
        return watched_.at(i).state->load();
    }
    // Marks a watched request as the UI marks one held behind a file picker.
    void hold_watched_behind_picker(std::size_t i) {
        std::lock_guard lock(watched_mutex_);
        watched_.at(i).state->set_waiting_for_picker(true);
    }
    // Starts and answers a watched request as Answer would; false when its
    // connection had abandoned it.
    bool answer_watched(std::size_t i) {
        std::lock_guard lock(watched_mutex_);
        ControlRequest& r = watched_.at(i);
        if (!r.state->try_start()) return false;
        r.reply.send(nlohmann::json{{"ok", true}, {"result", {{"method", r.method}}}});
        return true;
    }

  private:
    void loop(RequestReceiver& receiver) {
        while (true) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, 20ms, [&] { return woken_ || stopping_; });
                if (stopping_) return;
                woken_ = false;
            }
            if (mode_.load() == Mode::Ignore) continue;
            while (auto request = receiver.try_receive()) {
                if (mode_.load() == Mode::Watch) {
                    std::lock_guard lock(watched_mutex_);
                    watched_.push_back(std::move(*request));
                    continue;
                }
                if (!request->state->try_start()) continue;  // abandoned: dropped
                if (mode_.load() == Mode::RunBounded) {
                    const auto& p = request->params;
                    request->state->set_runs_until(
                        std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(p["bound_ms"].get<int>()));
                    if (!p.contains("answer_ms")) {
                        held.push_back(std::move(*request));
                        continue;
                    }
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(p["answer_ms"].get<int>()));
                    request->reply.send(
                        nlohmann::json{{"ok", false}, {"error", "stopped at its time limit"}});
                    continue;
                }
                if (mode_.load() == Mode::TakeAndHold) {
                    held.push_back(std::move(*request));
                    continue;
                }
                if (request->method == "written") {
                    request->reply.send(WrittenResult(R"({"kept":["text",1.5]})"));
                    continue;
                }
                request->reply.send(nlohmann::json{
                    {"ok", true},
                    {"result", {{"method", request->method}, {"params", request->params}}},
                    {"id", "the UI's own id is replaced"}});
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stopping_ = false;
    std::atomic<Mode> mode_{Mode::Answer};
    std::mutex watched_mutex_;
    std::vector<ControlRequest> watched_;
    std::thread thread_;
};

// Whether `done` holds within `limit`, looked at every 10 ms.
bool soon(const std::function<bool()>& done, std::chrono::milliseconds limit = 5'000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class ControlServer : public ::testing::Test {
  protected:
    void start(ControlServerLimits limits = {}) {
        auto started = start_control_server(0, kToken, ui_.waker(), limits);
        ASSERT_TRUE(started) << started.error();
        port_ = started->port;
        ui_.run(std::move(started->requests));
    }
    // A connection that has authenticated.
    std::unique_ptr<Client> session() {
        auto client = std::make_unique<Client>(port_);
        EXPECT_TRUE(client->connected());
        client->send(auth_line(kToken));
        EXPECT_EQ(client->read_line(), R"({"id":1,"ok":true,"result":"authenticated"})");
        return client;
    }

    FakeUi ui_;
    std::uint16_t port_ = 0;
};

TEST_F(ControlServer, RequestsAreAnsweredInOrderWithTheirIds) {
    start();
    auto c = session();
    // Three requests in one write, blank lines between them, a CR before a LF.
    c->send(R"({"method":"cell.get","params":{"cell":"A1"},"id":"s"})"
            "\n\n   \r\n"
            R"({"method":"x"})"
            "\r\n"
            R"({"id":[1],"method":"y","params":null,"extra":true})"
            "\n");
    EXPECT_EQ(c->read_line(),
              R"({"id":"s","ok":true,"result":{"method":"cell.get","params":{"cell":"A1"}}})");
    EXPECT_EQ(c->read_line(), R"({"id":null,"ok":true,"result":{"method":"x","params":{}}})");
    EXPECT_EQ(c->read_line(), R"({"id":[1],"ok":true,"result":{"method":"y","params":null}})");
    // Nothing more: blank lines are not answered.
    EXPECT_EQ(c->read_line(200ms), std::nullopt);
}

TEST_F(ControlServer, AWrittenResultGoesOutWithTheRequestsId) {
    start();
    auto c = session();
    c->send(R"({"method":"written","id":{"n":[1,"\u00e9"]}})"
            "\n"
            R"({"method":"written"})"
            "\n");
    EXPECT_EQ(c->read_line(),
              "{\"id\":{\"n\":[1,\"\xC3\xA9\"]},\"ok\":true,\"result\":{\"kept\":[\"text\",1.5]}}");
    EXPECT_EQ(c->read_line(), R"({"id":null,"ok":true,"result":{"kept":["text",1.5]}})");
}

TEST_F(ControlServer, LastLineWithoutLineFeedIsServed) {
    start();
    auto c = session();
    c->send(R"({"method":"z","id":2})");
    c->shutdown_write();
    EXPECT_EQ(c->read_line(), R"({"id":2,"ok":true,"result":{"method":"z","params":{}}})");
    EXPECT_TRUE(c->closed_by_server());
}

TEST_F(ControlServer, BadRequestsGetTheirClosingText) {
    start();
    const std::string deep =
        "{\"method\":\"m\",\"params\":" + std::string(128, '[') + std::string(128, ']') + "}";
    struct Case {
        std::string line;
        std::string error;  // empty: compared by prefix below
    };
    const Case cases[] = {
        {"GET / HTTP/1.1", std::string(kHttpText)},
        {"PRI * HTTP/2.0", std::string(kHttpText)},
        {R"({"method":"x","params":" HTTP/1.1"})", std::string(kHttpText)},
        {"[1,2]", std::string(kNotObjectText)},
        {R"({"method":5})", std::string(kNoMethodText)},
        {R"({"params":{}})", std::string(kNoMethodText)},
        {"{\"method\":\"caf\xC3\"}", std::string(kInvalidUtf8Text)},
        {deep, invalid_json_text("arrays and objects nest deeper than 128 levels")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto client = session();
        client->send(c.line + "\n");
        const auto reply = client->read_line();
        ASSERT_TRUE(reply);
        EXPECT_EQ(*reply, nlohmann::json({{"error", c.error}, {"ok", false}}).dump());
        EXPECT_TRUE(client->closed_by_server());
    }
    // Not JSON: the reader's description sits inside the fixed frame.
    auto client = session();
    client->send("{nope\n");
    const auto reply = nlohmann::json::parse(client->read_line().value());
    const std::string error = reply.at("error");
    EXPECT_TRUE(error.starts_with("invalid JSON (")) << error;
    EXPECT_TRUE(
        error.ends_with("); expected one JSON request object per line; closing the connection"))
        << error;
    EXPECT_FALSE(reply.contains("id"));
    EXPECT_TRUE(client->closed_by_server());
}

TEST_F(ControlServer, LongestRequestLineIsServedOneByteMoreIsTooLarge) {
    start();
    const std::string head = R"({"method":"big","params":")";
    const std::string tail = R"("})";
    const std::string body(kMaxRequestLine - head.size() - tail.size(), 'x');
    {
        auto c = session();
        c->send(head + body + tail + "\n");
        const auto reply = c->read_line(120'000ms);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->starts_with(R"({"id":null,"ok":true,"result":{"method":"big")"));
        const std::string frame = R"({"id":null,"ok":true,"result":{"method":"big","params":""}})";
        EXPECT_EQ(reply->size(), frame.size() + body.size());
    }
    {
        auto c = session();
        c->send(head + body + "y" + tail + "\n");
        EXPECT_EQ(c->read_line(120'000ms),
                  nlohmann::json({{"error", request_too_large_text()}, {"ok", false}}).dump());
        EXPECT_TRUE(c->closed_by_server());
    }
}

TEST_F(ControlServer, AuthenticationRefusals) {
    ControlServerLimits limits;
    limits.refusal_delay = 100ms;
    start(limits);
    const std::string refused = R"({"error":"authentication required","ok":false})";
    // Padding inside the JSON text brings the line to an exact length.
    auto padded = [](std::size_t total) {
        std::string line = auth_line(kToken);
        line.insert(1, std::string(total - line.size(), ' '));
        return line;
    };
    struct Case {
        const char* name;
        std::string line;
        bool accepted;
    };
    const Case cases[] = {
        {"wrong token", auth_line("0123456789abcdef-control-tesT"), false},
        {"HTTP as the first line", "GET / HTTP/1.1\r\n", false},
        {"not JSON", "hello\n", false},
        {"invalid UTF-8", auth_line("\xFF"), false},
        {"4,096 bytes", padded(4'096), true},
        {"4,097 bytes", padded(4'097), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(port_);
        const auto start_time = std::chrono::steady_clock::now();
        client.send(c.line);
        const auto reply = client.read_line();
        ASSERT_TRUE(reply);
        if (c.accepted) {
            EXPECT_EQ(*reply, R"({"id":1,"ok":true,"result":"authenticated"})");
        } else {
            EXPECT_EQ(*reply, refused);
            EXPECT_GE(std::chrono::steady_clock::now() - start_time, 100ms);
            EXPECT_TRUE(client.closed_by_server());
        }
    }
}

TEST_F(ControlServer, SilentAndTricklingPeersAreRefusedAtTheOneDeadline) {
    ControlServerLimits limits;
    limits.auth_deadline = 400ms;
    limits.refusal_delay = 0ms;
    start(limits);
    Client silent(port_);
    Client trickling(port_);
    const auto start_time = std::chrono::steady_clock::now();
    // A byte every 100 ms would hold a per-read time-out open for ever: the
    // line (without its line feed) takes several seconds to trickle in.
    const std::string line = auth_line(kToken);
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        for (std::size_t i = 0; i + 1 < line.size() && !stop; ++i) {
            if (!trickling.send(line.substr(i, 1))) return;
            std::this_thread::sleep_for(100ms);
        }
    });
    const auto silent_reply = silent.read_line(5'000ms);
    const auto trickle_reply = trickling.read_line(5'000ms);
    const auto took = std::chrono::steady_clock::now() - start_time;
    stop = true;
    feeder.join();
    EXPECT_EQ(silent_reply, R"({"error":"authentication required","ok":false})");
    EXPECT_EQ(trickle_reply, R"({"error":"authentication required","ok":false})");
    // Well before the line could have been complete.
    EXPECT_LT(took, std::chrono::milliseconds(100 * (line.size() - 1) / 2));
    // After authentication an idle connection is never dropped.
    auto c = session();
    std::this_thread::sleep_for(600ms);
    c->send(R"({"method":"still-here"})"
            "\n");
    EXPECT_TRUE(c->read_line());
}

TEST_F(ControlServer, The33rdWaitingConnectionIsClosedAtOnce) {
    ControlServerLimits limits;
    limits.refusal_delay = 0ms;
    start(limits);
    std::vector<std::unique_ptr<Client>> waiting;
    for (int i = 0; i < 32; ++i) waiting.push_back(std::make_unique<Client>(port_));
    // Connections are accepted in order: the 33rd is counted after the 32.
    Client extra(port_);
    EXPECT_TRUE(extra.closed_by_server(5'000ms));
    // One waiting peer leaves: its slot frees, and a new connection then
    // authenticates.
    waiting.front()->close();
    EXPECT_EQ(first_authentication(port_), R"({"id":1,"ok":true,"result":"authenticated"})");
}

// Connects `n` idle connections and gives how many the server closed.
int idle_connections_closed(std::uint16_t port, int n) {
    std::vector<std::unique_ptr<Client>> filler;
    for (int i = 0; i < n; ++i) filler.push_back(std::make_unique<Client>(port));
    int closed = 0;
    for (auto& c : filler) closed += c->closed_by_server(2'000ms) ? 1 : 0;
    return closed;
}

// For runs that cannot change user: the first 40 peers belong to someone else.
std::atomic<int> foreign_peers_left{0};
std::optional<uid_t> first_peers_foreign(int) {
    return foreign_peers_left.fetch_sub(1) > 0 ? ::geteuid() + 1 : ::geteuid();
}

TEST_F(ControlServer, PeersOfAnotherUserAreRefusedAtOnceAndHoldNoSlot) {
    ControlServerLimits limits;
    limits.refusal_delay = 0ms;
    const bool can_change_user = ::geteuid() == 0;
    if (!can_change_user) {
        foreign_peers_left = 40;
        limits.peer_uid = first_peers_foreign;
    }
    start(limits);
    if (can_change_user) {
        // A filler of another user holds 40 idle connections while the
        // owner logs in.
        int ready[2];
        int done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t filler = ::fork();
        if (filler == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(200);
            std::vector<std::unique_ptr<Client>> held;
            for (int i = 0; i < 40; ++i) held.push_back(std::make_unique<Client>(port_));
            int closed = 0;
            for (auto& c : held) closed += c->closed_by_server(2'000ms) ? 1 : 0;
            (void)!::write(ready[1], "!", 1);
            char c = 0;
            (void)!::read(done[0], &c, 1);
            ::_exit(closed);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(session()) << i;
        (void)!::write(done[1], "!", 1);
        int status = 0;
        ::waitpid(filler, &status, 0);
        for (const int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 200) << "could not change to uid 65534";
        EXPECT_EQ(WEXITSTATUS(status), 40);
    } else {
        EXPECT_EQ(idle_connections_closed(port_, 40), 40);
    }
    // The owner's own connections still count against the owner's slots.
    std::vector<std::unique_ptr<Client>> waiting;
    for (int i = 0; i < 32; ++i) waiting.push_back(std::make_unique<Client>(port_));
    Client extra(port_);
    EXPECT_TRUE(extra.closed_by_server(5'000ms));
    waiting.clear();
    EXPECT_EQ(first_authentication(port_), R"({"id":1,"ok":true,"result":"authenticated"})");
}

// Seams for peers the look-up does not name as the program's own user.
std::optional<uid_t> no_user_told(int) {
    return std::nullopt;
}
std::optional<uid_t> another_user(int) {
    return ::geteuid() + 1;
}
// Only the first peer after `first_peer_refused` is set goes unnamed.
std::atomic<bool> first_peer_refused{false};
std::optional<uid_t> first_peer_unnamed(int) {
    return first_peer_refused.exchange(false) ? std::nullopt : std::optional(::geteuid());
}

TEST(ControlServerPeers, PeersNotNamedAsTheOwnersAreRefusedAfterThePauseWithoutAWord) {
    struct Case {
        const char* name;
        std::optional<uid_t> (*peer_uid)(int);
    };
    const Case cases[] = {{"user not told", no_user_told}, {"another user", another_user}};
    for (const Case& c : cases) {
        FakeUi ui;
        ControlServerLimits limits;
        limits.refusal_delay = 300ms;
        limits.peer_uid = c.peer_uid;
        auto started = start_control_server(0, kToken, ui.waker(), limits);
        ASSERT_TRUE(started) << started.error();
        ui.run(std::move(started->requests));
        const auto begun = std::chrono::steady_clock::now();
        Client client(started->port);
        ASSERT_TRUE(client.connected());
        client.send(auth_line(kToken) + R"({"method":"cell.set","id":2})" + "\n");
        EXPECT_TRUE(client.closed_by_server(5'000ms)) << c.name;
        EXPECT_GE(std::chrono::steady_clock::now() - begun, 300ms) << c.name;
    }
}

TEST(ControlServerPeers, ARefusedPeersPauseHoldsUpNoOtherConnection) {
    FakeUi ui;
    ControlServerLimits limits;
    limits.refusal_delay = 3'000ms;
    limits.peer_uid = first_peer_unnamed;
    first_peer_refused = true;
    auto started = start_control_server(0, kToken, ui.waker(), limits);
    ASSERT_TRUE(started) << started.error();
    ui.run(std::move(started->requests));
    Client refused(started->port);
    ASSERT_TRUE(refused.connected());
    ASSERT_TRUE(soon([] { return !first_peer_refused.load(); }));
    Client own(started->port);
    own.send(auth_line(kToken));
    EXPECT_EQ(own.read_line(), R"({"id":1,"ok":true,"result":"authenticated"})");
    EXPECT_FALSE(refused.closed_by_server(0ms)) << "still in its pause";
    EXPECT_TRUE(refused.closed_by_server(10'000ms));
}

TEST_F(ControlServer, AnotherUsersClientsOnEitherKindOfSocketAreRefusedAndTheOwnersServed) {
    if (!testing::can_run_as_another_user()) GTEST_SKIP() << testing::kNoOtherUser;
    if (!testing::ipv6_sockets_available()) GTEST_SKIP() << testing::kNoIpv6;
    ControlServerLimits limits;
    limits.refusal_delay = 0ms;
    start(limits);
    const std::string asks = auth_line(kToken) + R"({"method":"cell.set","id":2})" + "\n";
    for (const ClientKind kind : {ClientKind::Ipv4, ClientKind::MappedIpv6}) {
        testing::OtherUsersClients other(kind, port_, 3, asks);
        ASSERT_TRUE(other.ready()) << other.failure();
        EXPECT_EQ(other.outcomes(), "ccc") << testing::kind_name(kind);
        Client own(port_, kind);
        ASSERT_TRUE(own.connected()) << testing::kind_name(kind);
        own.send(auth_line(kToken));
        EXPECT_EQ(own.read_line(), R"({"id":1,"ok":true,"result":"authenticated"})")
            << testing::kind_name(kind);
    }
}

// A client that writes its login and a request and shuts down its sending
// side at once is often still in the accept queue when its end of stream
// arrives: it is the owner's all the same, and is answered.
TEST_F(ControlServer, AClientThatStopsSendingAsSoonAsItHasWrittenIsServed) {
    start();
    for (int i = 0; i < 50; ++i) {
        Client c(port_);
        ASSERT_TRUE(c.connected()) << i;
        c.send(auth_line(kToken) + R"({"method":"echo","id":2})" + "\n");
        c.shutdown_write();
        EXPECT_EQ(c.read_line(), R"({"id":1,"ok":true,"result":"authenticated"})") << i;
        EXPECT_EQ(c.read_line(), R"({"id":2,"ok":true,"result":{"method":"echo","params":{}}})")
            << i;
    }
}

// ::1 at the channel's port is the channel's own, with the same peer check:
// a client that resolves localhost to ::1 first reaches the program, never
// another user listening there.
TEST_F(ControlServer, TheChannelListensOnIpv6LoopbackTooWithTheSamePeerCheck) {
    if (!testing::ipv6_loopback_available()) GTEST_SKIP() << testing::kNoIpv6Loopback;
    ControlServerLimits limits;
    limits.refusal_delay = 0ms;
    start(limits);
    Client own(port_, ClientKind::Ipv6Loopback);
    ASSERT_TRUE(own.connected());
    own.send(auth_line(kToken));
    EXPECT_EQ(own.read_line(), R"({"id":1,"ok":true,"result":"authenticated"})");
    if (!testing::can_run_as_another_user()) return;
    const std::string asks = auth_line(kToken) + R"({"method":"cell.set","id":2})" + "\n";
    testing::OtherUsersClients other(ClientKind::Ipv6Loopback, port_, 3, asks);
    ASSERT_TRUE(other.ready()) << other.failure();
    EXPECT_EQ(other.outcomes(), "ccc");
}

// The squatter's port was free on ::1 alone: on a busy machine another
// program may hold it on 127.0.0.1 meanwhile (a connection's own end, say),
// and the start is then refused for that, as it must be. Such a port does
// not show the refusal asked for here; another squatter is tried.
TEST(ControlServerStartup, APortWhoseIpv6LoopbackIsTakenIsRefusedAndAFreePortIsNot) {
    if (!testing::ipv6_loopback_available()) GTEST_SKIP() << testing::kNoIpv6Loopback;
    testing::Ipv6Listener squatter;
    calvix::Expected<ControlServerStart, std::string> refused = std::unexpected(std::string());
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (squatter.fd >= 0) ::close(squatter.fd);
        squatter = testing::listen_on_ipv6_loopback();
        ASSERT_GE(squatter.fd, 0);
        refused = start_control_server(squatter.port, kToken, {});
        ASSERT_FALSE(refused);
        if (!refused.error().starts_with("could not listen on 127.0.0.1:")) break;
    }
    const std::uint16_t taken = squatter.port;
    EXPECT_EQ(refused.error().rfind("could not listen on [::1]:" + std::to_string(taken), 0), 0u)
        << refused.error();
    // A free port asked for is never one whose ::1 another program holds.
    for (int i = 0; i < 20; ++i) {
        auto started = start_control_server(0, kToken, {});
        ASSERT_TRUE(started) << started.error();
        EXPECT_NE(started->port, taken);
    }
    ::close(squatter.fd);
}

// Without the kernel's socket-diagnostics family every peer is looked for
// in the /proc tables, which a flood of another user's connections fills
// with its own closed sockets: the peers pending at one look share one walk,
// so the owner still gets in while the flood goes on.
TEST_F(ControlServer, AnotherUsersFloodDoesNotHoldTheOwnerOutWithoutTheSocketTable) {
    if (!testing::can_run_as_another_user()) GTEST_SKIP() << testing::kNoOtherUser;
    ControlServerLimits limits;
    limits.refusal_delay = 0ms;
    limits.peer_uids = loopback_peer_uids_in_proc;
    start(limits);
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    const pid_t flood = ::fork();
    if (flood == 0) {
        if (::setgid(testing::kOtherUser) != 0 || ::setuid(testing::kOtherUser) != 0) ::_exit(2);
        ::close(stop[1]);
        const int flags = ::fcntl(stop[0], F_GETFL);
        ::fcntl(stop[0], F_SETFL, flags | O_NONBLOCK);
        char c = 0;
        while (::read(stop[0], &c, 1) < 0) {
            const int fd = testing::connect_loopback(ClientKind::Ipv4, port_);
            if (fd >= 0) ::close(fd);
        }
        ::_exit(0);
    }
    ASSERT_GT(flood, 0);
    ::close(stop[0]);
    // Let the flood fill the tables first.
    std::this_thread::sleep_for(3'000ms);
    int served = 0;
    for (int i = 0; i < 5; ++i) {
        Client own(port_);
        if (!own.connected()) continue;
        own.send(auth_line(kToken));
        if (own.read_line(5'000ms) == R"({"id":1,"ok":true,"result":"authenticated"})") ++served;
    }
    ::close(stop[1]);
    ::waitpid(flood, nullptr, 0);
    EXPECT_EQ(served, 5);
}

TEST_F(ControlServer, UnfinishedRequestBytesAreBoundedAcrossConnections) {
    ControlServerLimits limits;
    limits.max_unfinished = 100'000;
    start(limits);
    const std::string begun = R"({"method":"echo","params":{"p":")" + std::string(60'000, 'a');
    auto first = session();
    auto second = session();
    ASSERT_TRUE(first->send(begun));
    ASSERT_TRUE(first->sent_bytes_taken(port_)) << "the server holds the first's bytes";
    ASSERT_TRUE(second->send(begun));
    EXPECT_EQ(second->read_line(),
              nlohmann::json({{"error", requests_crowded_text(100'000)}, {"ok", false}}).dump());
    EXPECT_TRUE(second->closed_by_server());
    // The first line ends and is served; its bytes no longer count.
    ASSERT_TRUE(first->send("\"}}\n"));
    const auto reply = first->read_line();
    ASSERT_TRUE(reply);
    EXPECT_EQ(nlohmann::json::parse(*reply)["result"]["method"], "echo");
    auto third = session();
    ASSERT_TRUE(third->send(begun + "\"}}\n"));
    EXPECT_TRUE(third->read_line());
}

// A request line of exactly `bytes` bytes (line feed not counted).
std::string request_of_bytes(int id, std::size_t bytes) {
    const std::string head =
        R"({"method":"echo","id":)" + std::to_string(id) + R"(,"params":{"p":")";
    const std::string tail = "\"}}";
    return head + std::string(bytes - head.size() - tail.size(), 'a') + tail;
}

std::string busy_reply(int id, std::size_t limit) {
    return nlohmann::json({{"error", requests_busy_text(limit)}, {"id", id}, {"ok", false}}).dump();
}

TEST_F(ControlServer, ARequestPastTheWaitingBytesIsAnsweredBusyAndItsConnectionGoesOn) {
    ControlServerLimits limits;
    limits.max_waiting_requests = 100'000;
    start(limits);
    ui_.set_mode(FakeUi::Mode::Watch);
    auto a = session();
    auto b = session();
    ASSERT_TRUE(a->send(request_of_bytes(1, 60'000) + "\n"));
    ASSERT_TRUE(soon([&] { return ui_.watched() == 1; }));
    // One byte past the bound is busy; the bound itself is taken.
    ASSERT_TRUE(b->send(request_of_bytes(2, 40'001) + "\n"));
    EXPECT_EQ(b->read_line(), busy_reply(2, 100'000));
    ASSERT_TRUE(b->send(request_of_bytes(3, 40'000) + "\n"));
    ASSERT_TRUE(soon([&] { return ui_.watched() == 2; }));
    auto c = session();
    ASSERT_TRUE(c->send(R"({"method":"echo","id":4})"
                        "\n"));
    EXPECT_EQ(c->read_line(), busy_reply(4, 100'000));
    // An answered request's bytes no longer count.
    ASSERT_TRUE(ui_.answer_watched(0));
    EXPECT_EQ(a->read_line(), R"({"id":1,"ok":true,"result":{"method":"echo"}})");
    ASSERT_TRUE(c->send(request_of_bytes(5, 60'000) + "\n"));
    ASSERT_TRUE(soon([&] { return ui_.watched() == 3; }));
    ASSERT_TRUE(ui_.answer_watched(1));
    ASSERT_TRUE(ui_.answer_watched(2));
    EXPECT_EQ(b->read_line(), R"({"id":3,"ok":true,"result":{"method":"echo"}})");
    EXPECT_EQ(c->read_line(), R"({"id":5,"ok":true,"result":{"method":"echo"}})");
}

TEST_F(ControlServer, ARequestWhosePeerWentAwayWhileItWaitedIsNeverCarriedOut) {
    struct Case {
        const char* name;
        ClientKind kind;
        void (*leave)(Client&);
    };
    const Case cases[] = {
        {"closed", ClientKind::Ipv4, [](Client& c) { c.close(); }},
        {"reset", ClientKind::Ipv4, [](Client& c) { c.reset(); }},
        {"closed, IPv6 socket", ClientKind::MappedIpv6, [](Client& c) { c.close(); }},
    };
    start();
    ui_.set_mode(FakeUi::Mode::Watch);
    std::size_t i = 0;
    for (const Case& c : cases) {
        if (c.kind == ClientKind::MappedIpv6 && !testing::ipv6_sockets_available()) continue;
        Client client(port_, c.kind);
        ASSERT_TRUE(client.connected()) << c.name;
        client.send(auth_line(kToken));
        ASSERT_TRUE(client.read_line()) << c.name;
        client.send(R"({"method":"cell.set","params":{"cell":"C1","value":"ghost"},"id":1})"
                    "\n");
        ASSERT_TRUE(soon([&] { return ui_.watched() == i + 1; })) << c.name;
        c.leave(client);
        EXPECT_TRUE(soon([&] { return ui_.watched_state(i) == ControlRequestState::Abandoned; }))
            << c.name;
        EXPECT_FALSE(ui_.answer_watched(i)) << c.name;
        ++i;
    }
}

TEST_F(ControlServer, ARequestWhosePeerOnlyStoppedSendingIsStillAnswered) {
    start();
    ui_.set_mode(FakeUi::Mode::Watch);
    auto c = session();
    c->send(R"({"method":"echo","id":7})"
            "\n");
    ASSERT_TRUE(soon([&] { return ui_.watched() == 1; }));
    c->shutdown_write();
    // Long enough for the connection to have looked at its peer several
    // times; a slow machine only makes the test weaker, never wrong.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(ui_.watched_state(0), ControlRequestState::Queued);
    ASSERT_TRUE(ui_.answer_watched(0));
    EXPECT_EQ(c->read_line(), R"({"id":7,"ok":true,"result":{"method":"echo"}})");
    EXPECT_TRUE(c->closed_by_server());
}

// What the kernel's table tells of a half-closed peer, as the look-ups of
// the case below answer it: every other look misses the socket (a /proc
// table read while other sockets come and go can skip its row), or none can
// tell.
std::atomic<int> g_looks{0};
PeerLookup missed_every_other_look(int fd) {
    return g_looks.fetch_add(1) % 2 == 0 ? PeerLookup(PeerGone{}) : look_up_loopback_peer(fd);
}
PeerLookup never_told(int) {
    g_looks.fetch_add(1);
    return PeerUnknown{};
}

// A look-up that errs or misses a live peer once is no sign that it has
// gone: only the peer's socket found let go, on looks in a row, is.
TEST_F(ControlServer, ARequestWhosePeerStoppedSendingIsAnsweredWhateverOneLookUpSays) {
    const struct {
        const char* name;
        PeerLookup (*lookup)(int);
    } cases[] = {
        {"a look-up that misses the socket every other time", &missed_every_other_look},
        {"a look-up that can never tell", &never_told},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeUi ui;
        ControlServerLimits limits;
        limits.peer_lookup = c.lookup;
        auto started = start_control_server(0, kToken, ui.waker(), limits);
        ASSERT_TRUE(started) << started.error();
        ui.run(std::move(started->requests));
        ui.set_mode(FakeUi::Mode::Watch);
        Client client(started->port);
        client.send(auth_line(kToken));
        ASSERT_TRUE(client.read_line());
        g_looks = 0;
        client.send(R"({"method":"echo","id":7})"
                    "\n");
        ASSERT_TRUE(soon([&] { return ui.watched() == 1; }));
        client.shutdown_write();
        ASSERT_TRUE(soon([&] { return g_looks.load() >= 6; }))
            << "the connection stopped looking at its peer: it dropped the request";
        EXPECT_EQ(ui.watched_state(0), ControlRequestState::Queued);
        ASSERT_TRUE(ui.answer_watched(0));
        EXPECT_EQ(client.read_line(), R"({"id":7,"ok":true,"result":{"method":"echo"}})");
    }
}

// What the UI says of a waiting request is read after the last slice of the
// wait too: one it marks as held behind a file picker while the wait runs out
// still waits (here the wait is one slice, so the mark always comes in the
// last one).
TEST_F(ControlServer, ARequestMarkedAsHeldBehindAPickerInTheWaitsLastSliceStillWaits) {
    ControlServerLimits limits;
    limits.reply_wait = 600ms;
    limits.peer_watch = 600ms;
    start(limits);
    ui_.set_mode(FakeUi::Mode::Watch);
    auto c = session();
    c->send(R"({"method":"echo","id":3})"
            "\n");
    ASSERT_TRUE(soon([&] { return ui_.watched() == 1; }));
    ui_.hold_watched_behind_picker(0);
    const auto early = c->read_line(3 * limits.reply_wait);
    EXPECT_FALSE(early) << *early;
    ASSERT_TRUE(ui_.answer_watched(0));
    EXPECT_EQ(c->read_line(), R"({"id":3,"ok":true,"result":{"method":"echo"}})");
}

// A reply that comes as one slice of the wait ends is the answer, never the
// time-out text: each of these replies comes a few slices into its wait.
TEST_F(ControlServer, AReplyThatComesAsASliceOfTheWaitEndsIsTheAnswer) {
    ControlServerLimits limits;
    limits.peer_watch = 1ms;
    start(limits);
    ui_.set_mode(FakeUi::Mode::RunBounded);
    auto c = session();
    int timed_out = 0;
    for (int i = 0; i < 1'000; ++i) {
        c->send(R"({"method":"macro.run","params":{"bound_ms":10000,"answer_ms":)" +
                std::to_string(1 + i % 3) + R"(},"id":1})" + "\n");
        const auto line = c->read_line();
        ASSERT_TRUE(line) << c->why_no_line();
        if (*line != R"({"error":"stopped at its time limit","id":1,"ok":false})") ++timed_out;
    }
    EXPECT_EQ(timed_out, 0);
}

// A client that sends its whole request before it reads, as most do: the
// closing reply must reach it even when the server stopped reading long
// before the line's end (closing on unread bytes resets the connection).
TEST_F(ControlServer, AClosingReplyReachesAClientStillSendingItsLine) {
    ControlServerLimits limits;
    limits.max_unfinished = 100'000;
    start(limits);
    struct Case {
        const char* name;
        std::string line;
        std::string reply;
    };
    const std::string big = R"({"method":"echo","params":{"p":")" + std::string(8'000'000, 'a');
    const Case cases[] = {
        {"crowded", big + "\"}}\n", closing_reply(requests_crowded_text(100'000)).dump()},
        {"not JSON", "{" + std::string(90'000, ' ') + "x\n" + std::string(8'000'000, 'b') + "\n",
         ""},
    };
    for (const Case& c : cases) {
        auto client = session();
        EXPECT_TRUE(client->send(c.line)) << c.name << ": the server reset the connection";
        const auto reply = client->read_line();
        ASSERT_TRUE(reply) << c.name;
        if (!c.reply.empty()) EXPECT_EQ(*reply, c.reply) << c.name;
        EXPECT_TRUE(reply->find("closing the connection") != std::string::npos) << *reply;
        EXPECT_TRUE(client->closed_by_server()) << c.name;
    }
}

TEST_F(ControlServer, AReplyOverTheLimitIsAnErrorThatSaysSo) {
    ControlServerLimits limits;
    limits.max_reply = 1'000;
    start(limits);
    auto c = session();
    c->send(R"({"method":"echo","params":{"p":")" + std::string(500, 'a') +
            R"("},"id":1})"
            "\n");
    const auto small = c->read_line();
    ASSERT_TRUE(small);
    EXPECT_EQ(nlohmann::json::parse(*small)["ok"], true);
    c->send(R"({"method":"echo","params":{"p":")" + std::string(2'000, 'a') +
            R"("},"id":2})"
            "\n");
    const auto large = c->read_line();
    ASSERT_TRUE(large);
    const auto reply = nlohmann::json::parse(*large);
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["id"], 2);
    EXPECT_TRUE(reply["error"].get<std::string>().starts_with("reply too large (")) << *large;
    // The connection stays open.
    c->send(R"({"method":"echo","id":3})"
            "\n");
    EXPECT_TRUE(c->read_line());
}

TEST_F(ControlServer, TimeOutRepliesTellWhetherTheUiHadTakenTheRequest) {
    ControlServerLimits limits;
    limits.reply_wait = 300ms;
    start(limits);
    auto c = session();
    ui_.set_mode(FakeUi::Mode::Ignore);
    c->send(R"({"method":"slow","id":9})"
            "\n");
    EXPECT_EQ(c->read_line(),
              nlohmann::json({{"error", kNeverTakenText}, {"id", 9}, {"ok", false}}).dump());
    // The abandoned request is dropped unperformed once the UI looks again.
    ui_.set_mode(FakeUi::Mode::TakeAndHold);
    c->send(R"({"method":"held","id":10})"
            "\n");
    EXPECT_EQ(c->read_line(),
              nlohmann::json({{"error", kTakenText}, {"id", 10}, {"ok", false}}).dump());
    ui_.stop();
    ASSERT_EQ(ui_.held.size(), 1u);
    EXPECT_EQ(ui_.held[0].method, "held");
    // The late reply goes nowhere.
    EXPECT_FALSE(ui_.held[0].reply.send(nlohmann::json::object()));
}

// A run the UI carries out under a time limit of its own is waited for up
// to that limit and the usual wait past it: a run stopped at its limit
// answers with how it ended, and only one that gives no answer by then is
// told as of unknown outcome.
TEST_F(ControlServer, ARunUnderItsOwnLimitIsWaitedForUntilItEnds) {
    ControlServerLimits limits;
    limits.reply_wait = 300ms;
    start(limits);
    ui_.set_mode(FakeUi::Mode::RunBounded);
    struct Case {
        const char* what;
        std::string params;
        nlohmann::json reply;
    };
    const Case cases[] = {
        {"answered past the usual wait, within its limit",
         R"({"bound_ms":600,"answer_ms":500})",
         {{"error", "stopped at its time limit"}, {"id", 1}, {"ok", false}}},
        {"answered at its limit",
         R"({"bound_ms":400,"answer_ms":450})",
         {{"error", "stopped at its time limit"}, {"id", 1}, {"ok", false}}},
        {"never answered",
         R"({"bound_ms":100})",
         {{"error", kTakenText}, {"id", 1}, {"ok", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto session_ = session();
        const auto sent = std::chrono::steady_clock::now();
        session_->send(R"({"method":"macro.run","params":)" + c.params +
                       R"(,"id":1})"
                       "\n");
        EXPECT_EQ(session_->read_line(), c.reply.dump());
        if (c.reply["error"] == kTakenText)
            EXPECT_GE(std::chrono::steady_clock::now() - sent, 400ms);
    }
}

TEST_F(ControlServer, TwoConnectionsAreServedSideBySide) {
    start();
    auto a = session();
    auto b = session();
    for (int i = 0; i < 20; ++i) {
        a->send(R"({"method":"a","id":)" + std::to_string(i) + "}\n");
        b->send(R"({"method":"b","id":)" + std::to_string(i) + "}\n");
    }
    for (int i = 0; i < 20; ++i) {
        const auto ra = nlohmann::json::parse(a->read_line().value());
        const auto rb = nlohmann::json::parse(b->read_line().value());
        EXPECT_EQ(ra["id"], i);
        EXPECT_EQ(ra["result"]["method"], "a");
        EXPECT_EQ(rb["id"], i);
        EXPECT_EQ(rb["result"]["method"], "b");
    }
}

TEST(ControlServerStartup, GivenTokenNeedsSixteenBytesAfterTrimming) {
    auto short_token = start_control_server(0, std::string("  0123456789abcde \n"), {});
    ASSERT_FALSE(short_token);
    EXPECT_EQ(short_token.error(), "the control token must have at least 16 characters");
    EXPECT_TRUE(start_control_server(0, std::string(" 0123456789abcdef "), {}));
}

TEST(ControlServerStartup, BlankTokenMeansAGeneratedOneInTheTokenFile) {
    char pattern[] = "/tmp/calvix-home-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string home = pattern;
    const char* old = std::getenv("HOME");
    const std::string old_home = old ? old : "";
    ::setenv("HOME", home.c_str(), 1);
    auto started = start_control_server(0, std::string(" \t "), {});
    ::setenv("HOME", old_home.c_str(), 1);
    ASSERT_TRUE(started) << started.error();
    const std::string path = home + "/.calvix/control-" + std::to_string(started->port) + ".token";
    std::string token(64, '\0');
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        token.resize(std::fread(token.data(), 1, 100, f));
        std::fclose(f);
    }
    ASSERT_EQ(token.size(), 65u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), 64u);
    Client c(started->port);
    c.send(auth_line(token.substr(0, 64)));
    EXPECT_EQ(c.read_line(), R"({"id":1,"ok":true,"result":"authenticated"})");
    std::filesystem::remove_all(home);
}

TEST(ControlServerStartup, PortInUseIsTheBindError) {
    auto first = start_control_server(0, kToken, {});
    ASSERT_TRUE(first);
    auto second = start_control_server(first->port, kToken, {});
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.error().starts_with("could not listen on 127.0.0.1:")) << second.error();
}

}  // namespace
}  // namespace calvix::ui::control
