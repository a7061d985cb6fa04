// ui/control/loopback_peer.cpp — the peer's socket from the kernel's socket
// table: exact netlink look-ups in the IPv4 and IPv6 tables, or one walk over
// /proc/net/tcp and /proc/net/tcp6 for all the peers asked about where the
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

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
    friend auto operator<=>(const End&, const End&) = default;
};

// Whether an address is the mapped form of an IPv4 one.
bool is_mapped(const Words& w) {
    return w[0] == 0 && w[1] == 0 && w[2] == htonl(0x0000'ffffu);
}

// An end read from a socket address, IPv4 ones as their mapped forms; none
// for any other family.
std::optional<End> end_of(const sockaddr_storage& s) {
    if (s.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(s);
        return End{mapped(a.sin_addr), a.sin_port};
    }
    if (s.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(s);
        End e;
        std::memcpy(e.address.data(), &a.sin6_addr, sizeof a.sin6_addr);
        e.port = a.sin6_port;
        return e;
    }
    return std::nullopt;
}

// The peer's socket as the kernel's table names it: its local end is our
// remote end and its remote end is ours.
struct PeerAddresses {
    End peer;  // the peer's own end (our getpeername)
    End ours;  // our end (our getsockname)
    // Our socket is an IPv4 one: the peer may sit in either table.
    bool ipv4 = true;
};

// Our socket's two ends; gone when it is no longer connected (a reset took
// the connection down), unknown when they cannot be read or are neither
// IPv4 nor IPv6.
std::variant<PeerAddresses, PeerGone, PeerUnknown> peer_addresses(int fd) {
    sockaddr_storage ours{};
    sockaddr_storage peer{};
    socklen_t len = sizeof ours;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &len) != 0) return PeerUnknown{};
    len = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) {
        if (errno == ENOTCONN) return PeerGone{};
        return PeerUnknown{};
    }
    if (ours.ss_family != peer.ss_family) return PeerUnknown{};
    const auto our_end = end_of(ours);
    const auto peer_end = end_of(peer);
    if (!our_end || !peer_end) return PeerUnknown{};
    return PeerAddresses{*peer_end, *our_end, ours.ss_family == AF_INET};
}

// What the table says of a socket it found: only a socket that a process
// still holds (it has an inode) answers for the peer, whatever its TCP
// state. A socket the peer has closed lingers as an orphan or in time-wait,
// without an inode and with no true owner.
PeerLookup found_socket(unsigned state, unsigned long inode, uid_t uid) {
    if (inode == 0) return PeerGone{};
    switch (state) {
        case TCP_ESTABLISHED:
            return PeerHeld{uid, true};
        case TCP_FIN_WAIT1:
        case TCP_FIN_WAIT2:
        case TCP_CLOSE_WAIT:
        case TCP_LAST_ACK:
        case TCP_CLOSING:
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
    End src;
    End dst;
};

bool answer_names(const inet_diag_msg& found, const Asked& asked) {
    if (found.id.idiag_sport != asked.src.port || found.id.idiag_dport != asked.dst.port)
        return false;
    if (found.idiag_family == AF_INET)
        return is_mapped(asked.src.address) && is_mapped(asked.dst.address) &&
               found.id.idiag_src[0] == asked.src.address[3] &&
               found.id.idiag_dst[0] == asked.dst.address[3];
    if (found.idiag_family != AF_INET6) return false;
    const Words src{found.id.idiag_src[0], found.id.idiag_src[1], found.id.idiag_src[2],
                    found.id.idiag_src[3]};
    const Words dst{found.id.idiag_dst[0], found.id.idiag_dst[1], found.id.idiag_dst[2],
                    found.id.idiag_dst[3]};
    return src == asked.src.address && dst == asked.dst.address;
}

// Asks the socket-diagnostics socket `sock` for one socket in the table of
// `family`: the IPv4 one by the IPv4 addresses the mapped forms hold, the
// IPv6 one by the addresses as they are.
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
    request.body.id.idiag_sport = asked.src.port;
    request.body.id.idiag_dport = asked.dst.port;
    if (family == AF_INET) {
        request.body.id.idiag_src[0] = asked.src.address[3];
        request.body.id.idiag_dst[0] = asked.dst.address[3];
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            request.body.id.idiag_src[i] = asked.src.address[i];
            request.body.id.idiag_dst[i] = asked.dst.address[i];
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

// The netlink look-up through the socket-diagnostics socket `sock`: for a
// peer of an IPv4 socket the IPv4 table first, then the IPv6 one, where a
// client on an IPv6 socket sits; for a peer of an IPv6 socket the IPv6
// table. None when the family cannot answer: then the /proc tables are read.
std::optional<PeerLookup> netlink_lookup(int sock, const PeerAddresses& a) {
    const Asked peer{a.peer, a.ours};
    const std::uint8_t own_family = a.ipv4 ? AF_INET : AF_INET6;
    NetlinkAnswer answer = ask_kernel(sock, peer, own_family);
    if (a.ipv4 && std::holds_alternative<NotInFamily>(answer))
        answer = ask_kernel(sock, peer, AF_INET6);
    if (const auto* found = std::get_if<FoundSocket>(&answer))
        return found_socket(found->state, found->inode, found->uid);
    if (std::holds_alternative<NotInFamily>(answer)) {
        // A kernel without the TCP diagnostics says "no such socket" to
        // every question. Our own end of the connection is in the table
        // while we hold it, unless the peer's reset took it out: found, the
        // peer truly has gone; not found, the /proc tables tell.
        if (std::holds_alternative<FoundSocket>(
                ask_kernel(sock, Asked{a.ours, a.peer}, own_family)))
            return PeerGone{};
    }
    return std::nullopt;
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

// What one walk over the /proc tables tells of each of `asked`, in order.
// The peers are looked for by their two ends, kept sorted, so one walk
// serves however many are asked about.
std::vector<PeerLookup> table_lookup(std::span<const PeerAddresses> asked) {
    using Key = std::pair<End, End>;  // the peer's end, then ours
    std::vector<std::pair<Key, std::size_t>> wanted;
    wanted.reserve(asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i)
        wanted.push_back({{asked[i].peer, asked[i].ours}, i});
    std::sort(wanted.begin(), wanted.end());
    std::vector<std::optional<PeerLookup>> found(asked.size());
    bool any_table = false;
    for (const bool six : {false, true}) {
        std::ifstream table(six ? "/proc/net/tcp6" : "/proc/net/tcp");
        if (!table) continue;
        any_table = true;
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            const auto row = read_row(line, six);
            if (!row) continue;
            const Key key{row->local, row->remote};
            auto it = std::lower_bound(
                wanted.begin(), wanted.end(), key,
                [](const std::pair<Key, std::size_t>& w, const Key& k) { return w.first < k; });
            for (; it != wanted.end() && it->first == key; ++it) {
                // An IPv6 listener's peer sits in the IPv6 table alone.
                if (!six && !asked[it->second].ipv4) continue;
                const PeerLookup told =
                    found_socket(row->state, row->inode, static_cast<uid_t>(row->uid));
                // A socket held open wins over a closed one left by an
                // earlier connection between the same ends.
                auto& slot = found[it->second];
                if (!slot || std::holds_alternative<PeerHeld>(told)) slot = told;
            }
        }
        if (table.bad()) return std::vector<PeerLookup>(asked.size(), PeerUnknown{});
    }
    std::vector<PeerLookup> out;
    out.reserve(asked.size());
    for (auto& f : found) {
        if (!any_table)
            out.emplace_back(PeerUnknown{});
        else
            out.push_back(f ? *f : PeerLookup(PeerGone{}));
    }
    return out;
}

// The look-ups of `fds`: each peer's ends, the netlink look-up unless
// `proc_only`, and one table walk for every peer it could not tell.
std::vector<PeerLookup> look_up_all(std::span<const int> fds, bool proc_only) {
    std::vector<PeerLookup> out(fds.size(), PeerUnknown{});
    std::vector<PeerAddresses> walk;
    std::vector<std::size_t> walk_at;
    const int sock =
        proc_only ? -1 : ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    for (std::size_t i = 0; i < fds.size(); ++i) {
        const auto addresses = peer_addresses(fds[i]);
        if (std::holds_alternative<PeerGone>(addresses)) {
            out[i] = PeerGone{};
            continue;
        }
        const auto* a = std::get_if<PeerAddresses>(&addresses);
        if (!a) continue;
        if (sock >= 0) {
            if (auto told = netlink_lookup(sock, *a)) {
                out[i] = *told;
                continue;
            }
        }
        walk.push_back(*a);
        walk_at.push_back(i);
    }
    if (sock >= 0) ::close(sock);
    if (!walk.empty()) {
        const std::vector<PeerLookup> told = table_lookup(walk);
        for (std::size_t k = 0; k < walk.size(); ++k) out[walk_at[k]] = told[k];
    }
    return out;
}

std::optional<uid_t> uid_of(const PeerLookup& told) {
    const auto* held = std::get_if<PeerHeld>(&told);
    if (!held) return std::nullopt;
    return held->uid;
}

std::vector<std::optional<uid_t>> uids_of(const std::vector<PeerLookup>& told) {
    std::vector<std::optional<uid_t>> out;
    out.reserve(told.size());
    for (const PeerLookup& t : told) out.push_back(uid_of(t));
    return out;
}

}  // namespace

PeerLookup look_up_loopback_peer(int fd) {
    return look_up_all(std::span(&fd, 1), false).front();
}

std::vector<PeerLookup> look_up_loopback_peers(std::span<const int> fds) {
    return look_up_all(fds, false);
}

PeerLookup look_up_loopback_peer_in_proc(int fd) {
    return look_up_all(std::span(&fd, 1), true).front();
}

std::vector<PeerLookup> look_up_loopback_peers_in_proc(std::span<const int> fds) {
    return look_up_all(fds, true);
}

std::optional<uid_t> loopback_peer_uid(int fd) {
    return uid_of(look_up_loopback_peer(fd));
}

std::vector<std::optional<uid_t>> loopback_peer_uids(std::span<const int> fds) {
    return uids_of(look_up_all(fds, false));
}

std::vector<std::optional<uid_t>> loopback_peer_uids_in_proc(std::span<const int> fds) {
    return uids_of(look_up_all(fds, true));
}

}  // namespace calvix::ui::control
