// ui/control/tests/loopback_peer_test.cpp — the peer's user of accepted
// loopback connections: this user's own among many open ones, another
// user's from a child process that changed user, and none for a peer that
// reset the connection before it was asked about.
#include "ui/control/loopback_peer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace calvix::ui::control {
namespace {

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
    int connect_client() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port_);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        open_.push_back(fd);
        return fd;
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

TEST_F(LoopbackPeer, PeerOfAnotherUserIsToldAsThatUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "changing user needs root";
    int done[2];
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port_);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(3);
        char c = 0;
        (void)!::read(done[0], &c, 1);  // held open until the parent has asked
        ::_exit(0);
    }
    const int accepted = accept_one();
    EXPECT_EQ(loopback_peer_uid(accepted), uid_t{65534});
    (void)!::write(done[1], "!", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(done[0]);
    ::close(done[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LoopbackPeer, PeerThatResetIsNotTold) {
    const int client = connect_client();
    const linger reset{1, 0};
    ASSERT_EQ(::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    const int accepted = accept_one();
    ::close(client);
    open_.erase(open_.begin());
    EXPECT_EQ(loopback_peer_uid(accepted), std::nullopt);
}

}  // namespace
}  // namespace calvix::ui::control
