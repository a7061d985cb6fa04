// ui/control/loopback_peer.h — which local user holds the other end of an
// accepted loopback TCP connection, and whether it still holds it.
//
// TCP gives no peer credentials the way a local socket does; the kernel's
// table of sockets does. The peer's socket is asked for by its exact four
// addresses through the socket-diagnostics netlink family, a look-up that
// costs the same however many sockets the machine holds. Where that family
// cannot answer, /proc/net/tcp and /proc/net/tcp6 are read instead, a walk
// over every socket (closed ones waiting out their time included).
//
// The server listens on 127.0.0.1 and on ::1. A peer of the IPv4 listener
// has an IPv4 address, and a client on an IPv6 socket that connected to
// ::ffff:127.0.0.1 sits in the table as an IPv6 socket with that mapped
// address, so it is looked for there too; a peer of the IPv6 listener is
// looked for in the IPv6 table alone.
//
// Many peers asked about at once (every connection pending when the accept
// loop looks) share one walk over the /proc tables, so a flood of peers
// costs one walk per look, not one per peer.
#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace calvix::ui::control {

// What the kernel's table says of the peer's socket.
struct PeerHeld {
    uid_t uid = 0;
    // The connection is open both ways. False once the peer has shut down
    // its sending side (it may still read).
    bool established = false;
};
// Not in the table, or no process holds it any more: the peer closed or
// reset the connection.
struct PeerGone {};
// The table could not be asked, or answered with a socket that is not the
// peer's.
struct PeerUnknown {};
using PeerLookup = std::variant<PeerHeld, PeerGone, PeerUnknown>;

PeerLookup look_up_loopback_peer(int fd);
// The look-up of each of `fds`, in order.
std::vector<PeerLookup> look_up_loopback_peers(std::span<const int> fds);

// The same look-ups through the /proc tables alone, as where the netlink
// family is missing; the look-ups above fall back to them by themselves.
PeerLookup look_up_loopback_peer_in_proc(int fd);
std::vector<PeerLookup> look_up_loopback_peers_in_proc(std::span<const int> fds);

// The user of a peer whose socket a process still holds, whatever its TCP
// state (a client that shut down its sending side as soon as it had written
// its request is still the one asking); none when the peer has let go of
// it or the table cannot tell.
std::optional<uid_t> loopback_peer_uid(int fd);
// The same for each of `fds`, in order, through one table walk where one is
// needed; `in_proc` through the /proc tables alone.
std::vector<std::optional<uid_t>> loopback_peer_uids(std::span<const int> fds);
std::vector<std::optional<uid_t>> loopback_peer_uids_in_proc(std::span<const int> fds);

}  // namespace calvix::ui::control
