// ui/control/loopback_peer.cpp — the peer's user from the kernel's socket
// table: one exact netlink look-up, or a walk over /proc/net/tcp where the
// netlink family is missing.
#include "ui/control/loopback_peer.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

namespace calvix::ui::control {

namespace {

// The peer's socket as the kernel's table names it: its local end is our
// remote end and its remote end is ours.
struct PeerAddresses {
    sockaddr_in peer{};  // the peer's own end (our getpeername)
    sockaddr_in ours{};  // our end (our getsockname)
};

std::optional<PeerAddresses> peer_addresses(int fd) {
    PeerAddresses a;
    socklen_t len = sizeof a.ours;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a.ours), &len) != 0) return std::nullopt;
    len = sizeof a.peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a.peer), &len) != 0) return std::nullopt;
    if (a.ours.sin_family != AF_INET || a.peer.sin_family != AF_INET) return std::nullopt;
    return a;
}

// What the netlink look-up learnt: the owner, no such socket (the peer has
// gone, which the table walk would find too), or no answer at all.
struct NoSuchSocket {};
struct NoAnswer {};
using Lookup = std::variant<uid_t, NoSuchSocket, NoAnswer>;

// Asks the socket-diagnostics socket `sock` for the peer's socket.
Lookup ask_kernel(int sock, const PeerAddresses& a) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 body;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.body.sdiag_family = AF_INET;
    request.body.sdiag_protocol = IPPROTO_TCP;
    request.body.idiag_states = ~0u;
    request.body.id.idiag_sport = a.peer.sin_port;
    request.body.id.idiag_dport = a.ours.sin_port;
    request.body.id.idiag_src[0] = a.peer.sin_addr.s_addr;
    request.body.id.idiag_dst[0] = a.ours.sin_addr.s_addr;
    request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent;
    do {
        sent = ::sendto(sock, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel),
                        sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof request)) return NoAnswer{};

    // The kernel answers while it takes the request, so the reply is queued
    // by now; a read that would wait means no answer is coming.
    alignas(nlmsghdr) char reply[8'192];
    sockaddr_nl from{};
    ssize_t got;
    do {
        socklen_t from_size = sizeof from;
        got = ::recvfrom(sock, reply, sizeof reply, MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&from), &from_size);
    } while (got < 0 && errno == EINTR);
    // Only the kernel's own answer is believed.
    if (got <= 0 || from.nl_family != AF_NETLINK || from.nl_pid != 0) return NoAnswer{};
    // One request without a dump is answered by one message: the socket
    // found, or an error.
    const auto size = static_cast<std::size_t>(got);
    const auto* h = reinterpret_cast<const nlmsghdr*>(reply);
    if (size < sizeof(nlmsghdr) || h->nlmsg_len > size) return NoAnswer{};
    if (h->nlmsg_type == NLMSG_ERROR) {
        if (h->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) return NoAnswer{};
        const auto* error = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
        return error->error == -ENOENT ? Lookup(NoSuchSocket{}) : Lookup(NoAnswer{});
    }
    if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return NoAnswer{};
    const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
    // Only the peer's connected socket answers for it: never a listener or
    // another socket the look-up fell back to.
    if (found->idiag_state == TCP_LISTEN || found->id.idiag_sport != a.peer.sin_port ||
        found->id.idiag_dport != a.ours.sin_port ||
        found->id.idiag_src[0] != a.peer.sin_addr.s_addr ||
        found->id.idiag_dst[0] != a.ours.sin_addr.s_addr)
        return NoSuchSocket{};
    return static_cast<uid_t>(found->idiag_uid);
}

Lookup netlink_lookup(const PeerAddresses& a) {
    const int sock = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (sock < 0) return NoAnswer{};
    const Lookup found = ask_kernel(sock, a);
    ::close(sock);
    return found;
}

// An IPv4 address and port as the socket table prints them: the address as
// the 32-bit number its bytes in network order make, the port as a number.
struct TableAddress {
    std::uint32_t address = 0;
    std::uint32_t port = 0;
    friend bool operator==(const TableAddress&, const TableAddress&) = default;
};

TableAddress table_address(const sockaddr_in& a) {
    return TableAddress{a.sin_addr.s_addr, ntohs(a.sin_port)};
}

std::optional<uid_t> table_lookup(const PeerAddresses& a) {
    const TableAddress local = table_address(a.ours);
    const TableAddress remote = table_address(a.peer);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        unsigned slot = 0;
        TableAddress row_local;
        TableAddress row_remote;
        unsigned state = 0;
        unsigned long queues[2] = {};
        unsigned timer = 0;
        unsigned long when = 0;
        unsigned long retransmits = 0;
        unsigned long uid = 0;
        if (std::sscanf(line.c_str(), " %u: %8X:%4X %8X:%4X %2X %lX:%lX %X:%lX %lX %lu", &slot,
                        &row_local.address, &row_local.port, &row_remote.address, &row_remote.port,
                        &state, &queues[0], &queues[1], &timer, &when, &retransmits, &uid) != 12)
            continue;
        if (row_local == remote && row_remote == local) return static_cast<uid_t>(uid);
    }
    return std::nullopt;
}

}  // namespace

std::optional<uid_t> loopback_peer_uid(int fd) {
    const auto addresses = peer_addresses(fd);
    if (!addresses) return std::nullopt;
    const Lookup found = netlink_lookup(*addresses);
    if (const auto* uid = std::get_if<uid_t>(&found)) return *uid;
    if (std::holds_alternative<NoSuchSocket>(found)) return std::nullopt;
    return table_lookup(*addresses);
}

}  // namespace calvix::ui::control
