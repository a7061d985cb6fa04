// ui/control/control_server.h — the control server: TCP listeners on
// 127.0.0.1 and ::1 (one port) that authenticates each connection with the token, reads one JSON
// request per line, hands each request to the UI thread through the request
// channel, waits for its reply and writes it back as one line.
//
// The server never touches the App: the thread "control" accepts, one thread
// "control-conn" per connection reads and writes, and the UI thread serves the
// requests (control_poll). Limits that protect the program from a hostile or
// broken local peer are checked before anything is buffered: one deadline for
// the whole authentication line, every peer the kernel does not name as the
// program's own user refused before it is read from, a bounded number of
// connections waiting to authenticate, a pause before each refusal, the
// request line length, and the bytes of the requests waiting for the UI.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/expected.h"
#include "ui/control/control_request.h"
#include "ui/control/loopback_peer.h"

namespace calvix::ui::control {

// The server's time and count limits. The defaults are the program's; tests
// shorten the times.
struct ControlServerLimits {
    // The whole authentication line must arrive within this time.
    std::chrono::milliseconds auth_deadline{10'000};
    // How long a connection waits for the UI thread's reply to one request.
    std::chrono::milliseconds reply_wait{60'000};
    // A refused authentication is answered after this pause, so guessing
    // tokens is slow.
    std::chrono::milliseconds refusal_delay{100};
    // Connections still authenticating at once; more are closed at once.
    std::size_t max_waiting = 32;
    // Bytes of unfinished request lines all connections may hold at once
    // (two of the longest request lines); a line that would pass it closes
    // its connection.
    std::size_t max_unfinished = 134'217'728;
    // Bytes of request lines whose requests wait for the UI's reply, on all
    // connections (four of the longest request lines): while a macro runs
    // over frames requests pile up, each holding its text. A request that
    // would pass it is answered as busy; its connection stays open.
    std::size_t max_waiting_requests = 268'435'456;
    // The longest reply line; a longer reply is answered with an error.
    std::size_t max_reply = 134'217'728;
    // How often a connection whose request waits looks at its peer and at
    // what the UI has said of the request (held behind a file picker, run
    // under a limit of its own).
    std::chrono::milliseconds peer_watch{50};
    // The user a connection's peer runs as, none when it cannot be told; null
    // reads the system's socket table. Only a peer of the program's own user
    // is served: any other, and one whose user cannot be told, is refused
    // before it holds anything.
    std::optional<uid_t> (*peer_uid)(int fd) = nullptr;
    // The same for every connection taken at one look, in order; when set
    // it is asked instead of `peer_uid` (tests read the /proc tables alone
    // through it, as on a kernel without the socket-diagnostics family).
    std::vector<std::optional<uid_t>> (*peer_uids)(std::span<const int> fds) = nullptr;
    // What the kernel's table says of the peer of a connection whose request
    // waits, once the peer has ended its sending side; null reads the
    // system's socket table.
    PeerLookup (*peer_lookup)(int fd) = nullptr;
};

struct ControlServerStart {
    RequestReceiver requests;
    std::uint16_t port = 0;  // the port bound (a free one when 0 was asked)
};

// Binds 127.0.0.1:`port` and [::1]:`port` (0: a free port; where ::1 at a
// port asked for is another program's, the start fails, since a client that
// tries ::1 first would hand that program its token; a machine without IPv6
// listens on 127.0.0.1 alone), settles the token (the given one
// trimmed, at least 16 bytes, or a generated one written to the token file),
// writes the start line to standard error and starts the accept thread.
// `request_repaint` is called from connection threads to wake the UI thread.
[[nodiscard]] calvix::Expected<ControlServerStart, std::string> start_control_server(
    std::uint16_t port, std::optional<std::string> token, std::function<void()> request_repaint,
    const ControlServerLimits& limits = {});

}  // namespace calvix::ui::control
