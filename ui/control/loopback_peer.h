// ui/control/loopback_peer.h — which local user holds the other end of an
// accepted loopback TCP connection.
//
// TCP gives no peer credentials the way a local socket does; the kernel's
// table of sockets does. The peer's socket is asked for by its exact four
// addresses through the socket-diagnostics netlink family, a look-up that
// costs the same however many sockets the machine holds. Where that family
// cannot answer, /proc/net/tcp is read instead, a walk over every socket
// (closed ones waiting out their time included).
#pragma once

#include <sys/types.h>

#include <optional>

namespace calvix::ui::control {

// The user owning the other end of an accepted loopback connection; none
// when it cannot be told (the peer already gone, or no table to ask).
std::optional<uid_t> loopback_peer_uid(int fd);

}  // namespace calvix::ui::control
