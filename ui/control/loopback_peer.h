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
// The listener is an IPv4 one, so every peer it accepts has an IPv4
// address; a client on an IPv6 socket that connected to ::ffff:127.0.0.1
// sits in the table as an IPv6 socket with that mapped address, and is
// looked for there too.
#pragma once

#include <sys/types.h>

#include <optional>
#include <variant>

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

// The same look-up through the /proc tables alone, as where the netlink
// family is missing; the look-up above falls back to it by itself.
PeerLookup look_up_loopback_peer_in_proc(int fd);

// The user of a peer that holds its end of the connection open both ways;
// none in every other case (gone, closed, half closed, not told).
std::optional<uid_t> loopback_peer_uid(int fd);

}  // namespace calvix::ui::control
