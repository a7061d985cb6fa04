// ui/control/loopback_peer.cpp — the peer's socket from the kernel's socket
// table: exact netlink look-ups in the IPv4 and IPv6 tables, or a walk over
// /proc/net/tcp and /proc/net/tcp6 where the netlink family is missing.
#include "ui/control/loopback_peer.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace calvix::ui::control {

namespace {

// An address as the IPv6 table holds it: four 32-bit words in network
// order; an IPv4 address is held as its mapped form ::ffff:a.b.c.d.
using Words = std::array<std::uint32_t, 4>;

Words mapped(const in_addr& a) {
    return Words{0, 0, htonl(0x0000'ffffu), a.s_addr};
}

// One end of a connection: its address and its port in network order.
struct End {
    Words address{};
    std::uint16_t port = 0;
    friend bool operator==(const End&, const End&) = default;
};

// The peer's socket as the kernel's table names it: its local end is our
// remote end and its remote end is ours.
struct PeerAddresses {
    sockaddr_in peer{};  // the peer's own end (our getpeername)
    sockaddr_in ours{};  // our end (our getsockname)
    End peer_end() const { return End{mapped(peer.sin_addr), peer.sin_port}; }
    End our_end() const { return End{mapped(ours.sin_addr), ours.sin_port}; }
};

// Our socket's two ends; gone when it is no longer connected (a reset took
// the connection down), unknown when they cannot be read or are not IPv4.
std::variant<PeerAddresses, PeerGone, PeerUnknown> peer_addresses(int fd) {
    PeerAddresses a;
    socklen_t len = sizeof a.ours;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a.ours), &len) != 0) return PeerUnknown{};
    len = sizeof a.peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a.peer), &len) != 0) {
        if (errno == ENOTCONN) return PeerGone{};
        return PeerUnknown{};
    }
    if (a.ours.sin_family != AF_INET || a.peer.sin_family != AF_INET) return PeerUnknown{};
    return a;
}

// What the table says of a socket it found: only a connected socket that a
// process still holds (it has an inode) answers for the peer. A socket the
// peer has closed lingers as an orphan or in time-wait, without an inode
// and with no true owner.
PeerLookup found_socket(unsigned state, unsigned long inode, uid_t uid) {
    if (inode == 0) return PeerGone{};
    switch (state) {
        case TCP_ESTABLISHED:
            return PeerHeld{uid, true};
        case TCP_FIN_WAIT1:
        case TCP_FIN_WAIT2:
            return PeerHeld{uid, false};
        case TCP_LISTEN:
        case TCP_SYN_SENT:
        case TCP_SYN_RECV:
            return PeerUnknown{};
        default:
            return PeerGone{};
    }
}

// What one netlink look-up learnt: the socket asked for, no such socket in
// the family asked, or no answer at all.
struct FoundSocket {
    unsigned state = 0;
    unsigned long inode = 0;
    uid_t uid = 0;
};
struct NotInFamily {};
struct NoAnswer {};
using NetlinkAnswer = std::variant<FoundSocket, NotInFamily, NoAnswer>;

// The socket whose own end is `src` and whose remote end is `dst`.
struct Asked {
    sockaddr_in src{};
    sockaddr_in dst{};
};

bool answer_names(const inet_diag_msg& found, const Asked& asked) {
    if (found.id.idiag_sport != asked.src.sin_port || found.id.idiag_dport != asked.dst.sin_port)
        return false;
    if (found.idiag_family == AF_INET)
        return found.id.idiag_src[0] == asked.src.sin_addr.s_addr &&
               found.id.idiag_dst[0] == asked.dst.sin_addr.s_addr;
    if (found.idiag_family != AF_INET6) return false;
    const Words src{found.id.idiag_src[0], found.id.idiag_src[1], found.id.idiag_src[2],
                    found.id.idiag_src[3]};
    const Words dst{found.id.idiag_dst[0], found.id.idiag_dst[1], found.id.idiag_dst[2],
                    found.id.idiag_dst[3]};
    return src == mapped(asked.src.sin_addr) && dst == mapped(asked.dst.sin_addr);
}

// Asks the socket-diagnostics socket `sock` for one socket in the table of
// `family`: the IPv4 one by its IPv4 addresses, the IPv6 one by their
// mapped forms.
NetlinkAnswer ask_kernel(int sock, const Asked& asked, std::uint8_t family) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 body;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.body.sdiag_family = family;
    request.body.sdiag_protocol = IPPROTO_TCP;
    request.body.idiag_states = ~0u;
    request.body.id.idiag_sport = asked.src.sin_port;
    request.body.id.idiag_dport = asked.dst.sin_port;
    if (family == AF_INET) {
        request.body.id.idiag_src[0] = asked.src.sin_addr.s_addr;
        request.body.id.idiag_dst[0] = asked.dst.sin_addr.s_addr;
    } else {
        const Words src = mapped(asked.src.sin_addr);
        const Words dst = mapped(asked.dst.sin_addr);
        for (std::size_t i = 0; i < 4; ++i) {
            request.body.id.idiag_src[i] = src[i];
            request.body.id.idiag_dst[i] = dst[i];
        }
    }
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
        return error->error == -ENOENT ? NetlinkAnswer(NotInFamily{}) : NetlinkAnswer(NoAnswer{});
    }
    if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return NoAnswer{};
    const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
    // Only the socket asked for answers, never another the look-up fell
    // back to.
    if (!answer_names(*found, asked)) return NoAnswer{};
    return FoundSocket{found->idiag_state, found->idiag_inode,
                       static_cast<uid_t>(found->idiag_uid)};
}

// The netlink look-up: the IPv4 table first, then the IPv6 one, where a
// client on an IPv6 socket sits. None when the family cannot answer: then
// the /proc tables are read.
std::optional<PeerLookup> netlink_lookup(const PeerAddresses& a) {
    const int sock = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (sock < 0) return std::nullopt;
    const Asked peer{a.peer, a.ours};
    std::optional<PeerLookup> out;
    NetlinkAnswer answer = ask_kernel(sock, peer, AF_INET);
    if (std::holds_alternative<NotInFamily>(answer)) answer = ask_kernel(sock, peer, AF_INET6);
    if (const auto* found = std::get_if<FoundSocket>(&answer)) {
        out = found_socket(found->state, found->inode, found->uid);
    } else if (std::holds_alternative<NotInFamily>(answer)) {
        // A kernel without the TCP diagnostics says "no such socket" to
        // every question. Our own end of the connection is in the table
        // while we hold it, unless the peer's reset took it out: found, the
        // peer truly has gone; not found, the /proc tables tell.
        if (std::holds_alternative<FoundSocket>(ask_kernel(sock, Asked{a.ours, a.peer}, AF_INET)))
            out = PeerGone{};
    }
    ::close(sock);
    return out;
}

// One row of /proc/net/tcp or /proc/net/tcp6, its addresses as mapped forms.
struct TableRow {
    End local;
    End remote;
    unsigned state = 0;
    unsigned long uid = 0;
    unsigned long inode = 0;
};

// The tables print each 32-bit word of an address as the number its bytes
// in memory make, and the port as a number.
std::optional<TableRow> read_row(const std::string& line, bool six) {
    TableRow row;
    unsigned local_port = 0;
    unsigned remote_port = 0;
    unsigned long queues[2] = {};
    unsigned timer = 0;
    unsigned long when = 0;
    unsigned long retransmits = 0;
    int timeout = 0;
    if (six) {
        Words& l = row.local.address;
        Words& r = row.remote.address;
        if (std::sscanf(line.c_str(),
                        " %*u: %8X%8X%8X%8X:%4X %8X%8X%8X%8X:%4X %2X %lX:%lX %X:%lX %lX %lu %d %lu",
                        &l[0], &l[1], &l[2], &l[3], &local_port, &r[0], &r[1], &r[2], &r[3],
                        &remote_port, &row.state, &queues[0], &queues[1], &timer, &when,
                        &retransmits, &row.uid, &timeout, &row.inode) != 19)
            return std::nullopt;
    } else {
        in_addr l{};
        in_addr r{};
        if (std::sscanf(line.c_str(), " %*u: %8X:%4X %8X:%4X %2X %lX:%lX %X:%lX %lX %lu %d %lu",
                        &l.s_addr, &local_port, &r.s_addr, &remote_port, &row.state, &queues[0],
                        &queues[1], &timer, &when, &retransmits, &row.uid, &timeout,
                        &row.inode) != 13)
            return std::nullopt;
        row.local.address = mapped(l);
        row.remote.address = mapped(r);
    }
    row.local.port = htons(static_cast<std::uint16_t>(local_port));
    row.remote.port = htons(static_cast<std::uint16_t>(remote_port));
    return row;
}

PeerLookup table_lookup(const PeerAddresses& a) {
    const End peer = a.peer_end();
    const End ours = a.our_end();
    bool any_table = false;
    std::optional<PeerLookup> found;
    for (const bool six : {false, true}) {
        std::ifstream table(six ? "/proc/net/tcp6" : "/proc/net/tcp");
        if (!table) continue;
        any_table = true;
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            const auto row = read_row(line, six);
            if (!row || row->local != peer || row->remote != ours) continue;
            const PeerLookup told =
                found_socket(row->state, row->inode, static_cast<uid_t>(row->uid));
            // A socket held open wins over a closed one left by an earlier
            // connection between the same ends.
            if (!found || std::holds_alternative<PeerHeld>(told)) found = told;
        }
        if (table.bad()) return PeerUnknown{};
    }
    if (!any_table) return PeerUnknown{};
    return found ? *found : PeerLookup(PeerGone{});
}

}  // namespace

PeerLookup look_up_loopback_peer(int fd) {
    const auto addresses = peer_addresses(fd);
    if (const auto* a = std::get_if<PeerAddresses>(&addresses)) {
        if (auto told = netlink_lookup(*a)) return *told;
        return table_lookup(*a);
    }
    return std::holds_alternative<PeerGone>(addresses) ? PeerLookup(PeerGone{})
                                                       : PeerLookup(PeerUnknown{});
}

PeerLookup look_up_loopback_peer_in_proc(int fd) {
    const auto addresses = peer_addresses(fd);
    if (const auto* a = std::get_if<PeerAddresses>(&addresses)) return table_lookup(*a);
    return std::holds_alternative<PeerGone>(addresses) ? PeerLookup(PeerGone{})
                                                       : PeerLookup(PeerUnknown{});
}

std::optional<uid_t> loopback_peer_uid(int fd) {
    const PeerLookup told = look_up_loopback_peer(fd);
    const auto* held = std::get_if<PeerHeld>(&told);
    if (!held || !held->established) return std::nullopt;
    return held->uid;
}

}  // namespace calvix::ui::control
