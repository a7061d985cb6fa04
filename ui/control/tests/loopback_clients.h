// ui/control/tests/loopback_clients.h — loopback clients for the peer and
// server tests: on an IPv4 socket, on an IPv6 one connected to
// ::ffff:127.0.0.1 or to ::1, and held by a child process that runs as
// another user.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace calvix::ui::control::testing {

enum class ClientKind { Ipv4, MappedIpv6, Ipv6Loopback };

inline const char* kind_name(ClientKind kind) {
    switch (kind) {
        case ClientKind::Ipv4:
            return "IPv4 socket";
        case ClientKind::MappedIpv6:
            return "IPv6 socket to ::ffff:127.0.0.1";
        case ClientKind::Ipv6Loopback:
            return "IPv6 socket to ::1";
    }
    return "?";
}

inline constexpr const char* kNoIpv6 = "this kernel makes no IPv6 sockets";
inline constexpr const char* kNoOtherUser =
    "a second user needs root (setuid to 65534); a user namespace keeps the kernel's user the "
    "same, so it cannot stand in";
inline constexpr uid_t kOtherUser = 65534;

inline bool ipv6_sockets_available() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// Whether this machine's loopback has ::1 (a container may have IPv6
// sockets but no IPv6 address on its loopback).
inline bool ipv6_loopback_available() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}
inline constexpr const char* kNoIpv6Loopback = "this machine's loopback has no ::1";

// A socket listening on [::1] at a free port, and that port; -1 when none
// could be made.
struct Ipv6Listener {
    int fd = -1;
    std::uint16_t port = 0;
};
inline Ipv6Listener listen_on_ipv6_loopback() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    const int one = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_addr = in6addr_loopback;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return {};
    }
    return Ipv6Listener{fd, ntohs(addr.sin6_port)};
}

inline bool can_run_as_another_user() {
    return ::geteuid() == 0;
}

// A connected socket of `kind` to 127.0.0.1:`port`, or -1. Uses only system
// calls, so a child forked from a process with threads may call it.
inline int connect_loopback(ClientKind kind, std::uint16_t port) {
    if (kind == ClientKind::Ipv4) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
            return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int off = 0;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    sockaddr_in6 addr{};
    addr.sin6_family = AF_INET6;
    addr.sin6_port = htons(port);
    if (kind == ClientKind::Ipv6Loopback) {
        addr.sin6_addr = in6addr_loopback;
    } else {
        addr.sin6_addr.s6_addr[10] = 0xff;
        addr.sin6_addr.s6_addr[11] = 0xff;
        addr.sin6_addr.s6_addr[12] = 127;
    }
    addr.sin6_addr.s6_addr[15] = 1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    ::close(fd);
    return -1;
}

// `count` connections of `kind` held by a child process running as user
// 65534 until this is destroyed. With a `first_line`, each sends it and the
// child notes what the server did within `limit_ms`: 'c' closed without a
// word, 'r' a reply line came, 's' nothing happened.
class OtherUsersClients {
  public:
    OtherUsersClients(ClientKind kind, std::uint16_t port, int count, std::string first_line = {},
                      int limit_ms = 5'000)
        : line_(std::move(first_line)) {
        if (::pipe(report_) != 0 || ::pipe(done_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) run_child(kind, port, count, limit_ms);
        if (child_ < 0) return;
        char c = 0;
        while (::read(report_[0], &c, 1) == 1 && c != '\n') report_text_ += c;
    }
    OtherUsersClients(const OtherUsersClients&) = delete;
    OtherUsersClients& operator=(const OtherUsersClients&) = delete;
    ~OtherUsersClients() {
        if (child_ > 0) {
            (void)!::write(done_[1], "!", 1);
            ::waitpid(child_, nullptr, 0);
        }
        for (const int fd : {report_[0], report_[1], done_[0], done_[1]})
            if (fd >= 0) ::close(fd);
    }

    // Every connection was made (and, with a first line, each outcome noted).
    bool ready() const { return !report_text_.empty() && report_text_[0] == 'k'; }
    std::string failure() const { return "the other user's child said: " + report_text_; }
    // One letter per connection, as above; empty without a first line.
    std::string outcomes() const { return ready() ? report_text_.substr(1) : std::string(); }

  private:
    [[noreturn]] void run_child(ClientKind kind, std::uint16_t port, int count, int limit_ms) {
        auto say = [&](const char* text) {
            (void)!::write(report_[1], text, std::string_view(text).size());
        };
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) {
            say("could not change to user 65534\n");
            ::_exit(2);
        }
        int fds[64];
        if (count > 64) count = 64;
        for (int i = 0; i < count; ++i) {
            fds[i] = connect_loopback(kind, port);
            if (fds[i] < 0) {
                say("could not connect\n");
                ::_exit(3);
            }
        }
        say("k");
        for (int i = 0; i < count && !line_.empty(); ++i) {
            (void)!::send(fds[i], line_.data(), line_.size(), MSG_NOSIGNAL);
            pollfd p{fds[i], POLLIN, 0};
            char c = 0;
            if (::poll(&p, 1, limit_ms) <= 0)
                say("s");
            else
                say(::recv(fds[i], &c, 1, 0) > 0 ? "r" : "c");
        }
        say("\n");
        char c = 0;
        (void)!::read(done_[0], &c, 1);
        ::_exit(0);
    }

    std::string line_;
    int report_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t child_ = -1;
    std::string report_text_;
};

}  // namespace calvix::ui::control::testing
