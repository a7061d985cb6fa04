// ui/control/tests/loopback_peer_test.cpp — the peer's socket of accepted
// loopback connections, through the netlink look-up and through the /proc
// tables alone: this user's own among many open ones, on IPv4 sockets and
// on IPv6 sockets connected to ::ffff:127.0.0.1; another user's from a
// child process that changed user; and peers that reset, closed or only
// shut down their sending side before they were asked about.
#include "ui/control/loopback_peer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/control/tests/loopback_clients.h"

namespace calvix::ui::control {
namespace {

using testing::ClientKind;
using testing::connect_loopback;

// The two ways of asking, each with a name for the failure messages.
struct Way {
    const char* name;
    PeerLookup (*look_up)(int fd);
};
const Way kWays[] = {{"netlink", look_up_loopback_peer}, {"proc", look_up_loopback_peer_in_proc}};
const ClientKind kKinds[] = {ClientKind::Ipv4, ClientKind::MappedIpv6};

std::string told(const PeerLookup& lookup) {
    if (const auto* held = std::get_if<PeerHeld>(&lookup))
        return "held by " + std::to_string(held->uid) +
               (held->established ? " (established)" : " (half closed)");
    return std::holds_alternative<PeerGone>(lookup) ? "gone" : "unknown";
}

std::string expected_held(uid_t uid) {
    return told(PeerHeld{uid, true});
}

class LoopbackPeer : public ::testing::Test {
  protected:
    void SetUp() override {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(listener_, 256), 0);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        port_ = ntohs(addr.sin_port);
    }
    void TearDown() override {
        for (const int fd : open_) ::close(fd);
        ::close(listener_);
    }
    int connect_client(ClientKind kind = ClientKind::Ipv4) {
        const int fd = connect_loopback(kind, port_);
        EXPECT_GE(fd, 0) << "could not connect";
        open_.push_back(fd);
        return fd;
    }
    // Closes a client this fixture opened.
    void close_client(int fd) {
        std::erase(open_, fd);
        ::close(fd);
    }
    int accept_one() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        EXPECT_GE(fd, 0);
        open_.push_back(fd);
        return fd;
    }

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::vector<int> open_;
};

TEST_F(LoopbackPeer, EachOfManyConnectionsIsThisUsers) {
    for (int i = 0; i < 200; ++i) connect_client();
    for (int i = 0; i < 200; ++i) EXPECT_EQ(loopback_peer_uid(accept_one()), ::geteuid()) << i;
}

TEST_F(LoopbackPeer, OwnConnectionsOnEitherKindOfSocketAreThisUsersEitherWay) {
    if (!testing::ipv6_sockets_available()) GTEST_SKIP() << testing::kNoIpv6;
    for (const ClientKind kind : kKinds) {
        for (int i = 0; i < 20; ++i) {
            connect_client(kind);
            const int accepted = accept_one();
            for (const Way& way : kWays)
                EXPECT_EQ(told(way.look_up(accepted)), expected_held(::geteuid()))
                    << testing::kind_name(kind) << ", " << way.name << ", " << i;
            EXPECT_EQ(loopback_peer_uid(accepted), ::geteuid());
        }
    }
}

TEST_F(LoopbackPeer, PeerOfAnotherUserIsToldAsThatUserOnEitherKindOfSocketEitherWay) {
    if (!testing::can_run_as_another_user()) GTEST_SKIP() << testing::kNoOtherUser;
    if (!testing::ipv6_sockets_available()) GTEST_SKIP() << testing::kNoIpv6;
    for (const ClientKind kind : kKinds) {
        testing::OtherUsersClients other(kind, port_, 1);
        ASSERT_TRUE(other.ready()) << other.failure();
        const int accepted = accept_one();
        for (const Way& way : kWays)
            EXPECT_EQ(told(way.look_up(accepted)), expected_held(testing::kOtherUser))
                << testing::kind_name(kind) << ", " << way.name;
        EXPECT_EQ(loopback_peer_uid(accepted), testing::kOtherUser) << testing::kind_name(kind);
    }
}

// What the peer did to its socket before it was asked about, and what the
// table then tells.
enum class PeerAct { Reset, Closed, ShutDownSending };

TEST_F(LoopbackPeer, PeersThatLetGoAreGoneAndOneThatOnlyStoppedSendingIsStillItsUsers) {
    if (!testing::ipv6_sockets_available()) GTEST_SKIP() << testing::kNoIpv6;
    struct Case {
        const char* name;
        PeerAct act;
        std::string expected;
    };
    const Case cases[] = {
        {"reset", PeerAct::Reset, "gone"},
        {"closed after sending", PeerAct::Closed, "gone"},
        {"shut down sending", PeerAct::ShutDownSending, told(PeerHeld{::geteuid(), false})},
    };
    for (const Case& c : cases) {
        for (const ClientKind kind : kKinds) {
            const int client = connect_client(kind);
            const int accepted = accept_one();
            ASSERT_EQ(::send(client, "{}\n", 3, MSG_NOSIGNAL), 3);
            switch (c.act) {
                case PeerAct::Reset: {
                    const linger reset{1, 0};
                    ASSERT_EQ(::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
                    close_client(client);
                    break;
                }
                case PeerAct::Closed:
                    close_client(client);
                    break;
                case PeerAct::ShutDownSending:
                    ::shutdown(client, SHUT_WR);
                    break;
            }
            for (const Way& way : kWays)
                EXPECT_EQ(told(way.look_up(accepted)), c.expected)
                    << c.name << ", " << testing::kind_name(kind) << ", " << way.name;
            // A client that shut down its sending side as soon as it had
            // written is still the one asking: its user is told.
            const std::optional<uid_t> user =
                c.act == PeerAct::ShutDownSending ? std::optional(::geteuid()) : std::nullopt;
            EXPECT_EQ(loopback_peer_uid(accepted), user)
                << c.name << ", " << testing::kind_name(kind);
        }
    }
}

// Many peers asked about at once, some of them gone: each is told as it
// would be alone, through one walk over the /proc tables as through the
// netlink look-ups.
TEST_F(LoopbackPeer, ManyPeersAskedTogetherAreEachToldAsAlone) {
    if (!testing::ipv6_sockets_available()) GTEST_SKIP() << testing::kNoIpv6;
    std::vector<int> accepted;
    std::vector<std::optional<uid_t>> expected;
    for (int i = 0; i < 300; ++i) {
        const int client = connect_client(i % 2 == 0 ? ClientKind::Ipv4 : ClientKind::MappedIpv6);
        accepted.push_back(accept_one());
        const bool gone = i % 3 == 0;
        if (gone) {
            const linger reset{1, 0};
            ASSERT_EQ(::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
            close_client(client);
        } else if (i % 5 == 0) {
            ::shutdown(client, SHUT_WR);
        }
        expected.push_back(gone ? std::nullopt : std::optional(::geteuid()));
    }
    EXPECT_EQ(loopback_peer_uids(accepted), expected);
    EXPECT_EQ(loopback_peer_uids_in_proc(accepted), expected);
}

// Peers of a listener on ::1, which the IPv6 table alone holds.
TEST(LoopbackPeerIpv6, PeersOfAListenerOnIpv6LoopbackAreThisUsersEitherWay) {
    if (!testing::ipv6_loopback_available()) GTEST_SKIP() << testing::kNoIpv6Loopback;
    const testing::Ipv6Listener listener = testing::listen_on_ipv6_loopback();
    ASSERT_GE(listener.fd, 0);
    const int client = connect_loopback(ClientKind::Ipv6Loopback, listener.port);
    ASSERT_GE(client, 0);
    const int accepted = ::accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    for (const Way& way : kWays)
        EXPECT_EQ(told(way.look_up(accepted)), expected_held(::geteuid())) << way.name;
    ::close(client);
    for (const Way& way : kWays) EXPECT_EQ(told(way.look_up(accepted)), "gone") << way.name;
    ::close(accepted);
    ::close(listener.fd);
}

}  // namespace
}  // namespace calvix::ui::control
