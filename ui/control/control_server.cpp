// ui/control/control_server.cpp — start, accept loop and the connection
// threads of the control server.
#include "ui/control/control_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "core/unicode.h"
#include "mcp/control_auth.h"
#include "mcp/control_json.h"
#include "ui/control/control_wire.h"
#include "ui/control/refused_peers.h"
#include "ui/host/log.h"

namespace calvix::ui::control {

namespace {

using Clock = std::chrono::steady_clock;

std::string system_text(int error) {
    return std::system_category().message(error);
}

// What the accept thread and every connection thread share.
struct ServerShared {
    RequestSender requests;
    std::function<void()> request_repaint;
    std::string token;
    ControlServerLimits limits;
    // Connections waiting to authenticate.
    std::mutex waiting_mutex;
    std::size_t waiting = 0;
    // Bytes of request lines that have not ended yet, on all connections.
    std::atomic<std::size_t> unfinished{0};
    // Bytes of request lines whose requests wait for the UI, on all
    // connections.
    std::atomic<std::size_t> waiting_requests{0};
};

// Counts one connection as waiting to authenticate until released.
class WaitingSlot {
  public:
    explicit WaitingSlot(ServerShared& shared) noexcept : shared_(&shared) {}
    WaitingSlot(const WaitingSlot&) = delete;
    WaitingSlot& operator=(const WaitingSlot&) = delete;
    ~WaitingSlot() { release(); }
    // Takes a slot; false when they are all taken.
    static bool take(ServerShared& shared) {
        const std::lock_guard lock(shared.waiting_mutex);
        if (shared.waiting >= shared.limits.max_waiting) return false;
        ++shared.waiting;
        return true;
    }
    void release() noexcept {
        if (!shared_) return;
        const std::lock_guard lock(shared_->waiting_mutex);
        --shared_->waiting;
        shared_ = nullptr;
    }

  private:
    ServerShared* shared_;
};

// The bytes of one request's line, counted among the waiting requests'
// while it waits for the UI.
class WaitingRequestBytes {
  public:
    WaitingRequestBytes(const WaitingRequestBytes&) = delete;
    WaitingRequestBytes& operator=(const WaitingRequestBytes&) = delete;
    ~WaitingRequestBytes() { count_.fetch_sub(bytes_, std::memory_order_acq_rel); }
    // Counts `bytes`; none when that would take the count past `limit`.
    static std::optional<WaitingRequestBytes> take(std::atomic<std::size_t>& count,
                                                   std::size_t bytes, std::size_t limit) {
        std::size_t now = count.load(std::memory_order_acquire);
        do {
            if (bytes > limit || now > limit - bytes) return std::nullopt;
        } while (!count.compare_exchange_weak(now, now + bytes, std::memory_order_acq_rel));
        return std::optional<WaitingRequestBytes>(std::in_place, count, bytes);
    }
    WaitingRequestBytes(std::atomic<std::size_t>& count, std::size_t bytes) noexcept
        : count_(count), bytes_(bytes) {}

  private:
    std::atomic<std::size_t>& count_;
    std::size_t bytes_;
};

void name_this_thread(const char* name) noexcept {
    ::pthread_setname_np(::pthread_self(), name);
}

bool write_all(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads lines from a socket through an 8,192-byte buffer. Bytes after a line
// feed stay in the buffer for the next line.
class LineReader {
  public:
    enum class Status { Line, End, TooLong, Failed, TimedOut, Crowded };

    // `unfinished`: the count, shared by all connections, of the bytes held
    // in lines that have not ended, with its bound; a line that would take
    // it past the bound ends the read as Crowded.
    LineReader(int fd, std::atomic<std::size_t>& unfinished, std::size_t max_unfinished)
        : fd_(fd),
          buffer_(std::make_unique<char[]>(kSize)),
          unfinished_(unfinished),
          max_unfinished_(max_unfinished) {}
    ~LineReader() { let_go(); }

    // Appends to `out` the bytes up to and including the first line feed, at
    // most `max` bytes. Line: a line feed ended it. End: the stream ended
    // (`out` holds what came before). TooLong: `max` bytes without a line
    // feed. Failed: a read error (`error` set). TimedOut: `deadline` passed.
    Status read_line(std::string& out, std::size_t max,
                     std::optional<Clock::time_point> deadline = std::nullopt) {
        while (true) {
            if (begin_ < end_) {
                const std::size_t room = max - out.size();
                const std::size_t avail = std::min(end_ - begin_, room);
                const char* start = buffer_.get() + begin_;
                const void* lf = std::memchr(start, '\n', avail);
                const std::size_t take =
                    lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1 : avail;
                out.append(start, take);
                begin_ += take;
                if (lf) {
                    let_go();
                    return Status::Line;
                }
                if (out.size() >= max) {
                    let_go();
                    return Status::TooLong;
                }
                held_ += take;
                if (unfinished_.fetch_add(take, std::memory_order_acq_rel) + take >
                    max_unfinished_) {
                    let_go();
                    return Status::Crowded;
                }
            }
            if (deadline) {
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
                if (left.count() <= 0) return Status::TimedOut;
                pollfd p{fd_, POLLIN, 0};
                const int r = ::poll(&p, 1, static_cast<int>(left.count()));
                if (r < 0 && errno == EINTR) continue;
                if (r < 0) {
                    error = errno;
                    return Status::Failed;
                }
                if (r == 0) return Status::TimedOut;
            }
            const ssize_t n = ::recv(fd_, buffer_.get(), kSize, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                return Status::Failed;
            }
            if (n == 0) {
                let_go();
                return Status::End;
            }
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
    }

    // The caller is done with the line read last: it no longer counts.
    void let_go() noexcept {
        unfinished_.fetch_sub(held_, std::memory_order_acq_rel);
        held_ = 0;
    }

    int error = 0;

  private:
    static constexpr std::size_t kSize = 8'192;
    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::atomic<std::size_t>& unfinished_;
    std::size_t max_unfinished_;
    std::size_t held_ = 0;  // this reader's part of `unfinished_`
};

// The first line: the authentication request, under one deadline for the
// whole line. Gives whether the connection may go on to requests.
bool authenticate(int fd, LineReader& reader, ServerShared& shared) {
    std::string line;
    const auto deadline = Clock::now() + shared.limits.auth_deadline;
    const auto status = reader.read_line(line, kMaxAuthLine, deadline);
    mcp::AuthCheck check{false, mcp::auth_required_reply()};
    if (status == LineReader::Status::Line && mcp::is_valid_utf8(line)) {
        check = mcp::check_auth_request(line, shared.token);
    }
    if (!check.accepted) std::this_thread::sleep_for(shared.limits.refusal_delay);
    write_all(fd, mcp::serialise_reply(check.reply));
    return check.accepted;
}

// Watches the peer of a connection whose request waits, for a definite sign
// that it has let go: our socket reset or closed both ways, or the peer's end
// of stream and then the kernel's table naming no process that holds the
// peer's socket, on two looks in a row. A peer that only shut down its
// sending side still reads replies, and a look-up that errs, cannot tell, or
// misses the socket once (a /proc table read while other sockets come and go
// can skip a row) must never drop a live peer's request.
class PeerWatch {
  public:
    PeerWatch(int fd, PeerLookup (*lookup)(int)) : fd_(fd), lookup_(lookup) {}

    // Looks once; true when the peer has gone.
    bool gone() {
        pollfd p{fd_, POLLRDHUP, 0};
        int r;
        do {
            r = ::poll(&p, 1, 0);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) return false;
        if (p.revents & (POLLERR | POLLHUP)) return true;
        if (!(p.revents & POLLRDHUP)) return false;
        const PeerLookup told = lookup_ ? lookup_(fd_) : look_up_loopback_peer(fd_);
        gone_looks_ = std::holds_alternative<PeerGone>(told) ? gone_looks_ + 1 : 0;
        return gone_looks_ >= kGoneLooks;
    }

  private:
    static constexpr int kGoneLooks = 2;
    int fd_;
    PeerLookup (*lookup_)(int);
    int gone_looks_ = 0;  // looks in a row that found the peer's socket let go
};

// Sends one request to the UI thread and waits for its reply; none when the
// UI has ended or the peer went away while its request waited (the
// connection then closes without a reply, and a request the UI had not
// started yet is never carried out).
std::optional<ControlReply> perform(int fd, ServerShared& shared, ParsedRequest& request) {
    ReplyChannel reply = make_reply_channel();
    auto state = std::make_shared<RequestStateCell>();
    if (!shared.requests.send(ControlRequest{std::move(request.method), std::move(request.params),
                                             std::move(reply.sender), state})) {
        return std::nullopt;
    }
    if (shared.request_repaint) shared.request_repaint();
    const auto watch = std::max(shared.limits.peer_watch, std::chrono::milliseconds(1));
    PeerWatch peer(fd, shared.limits.peer_lookup);
    auto deadline = Clock::now() + shared.limits.reply_wait;
    while (true) {
        // Held behind a file picker, the request waits for it however long it
        // is up, then for a whole wait more. What the UI said is read after
        // every slice of the wait, the last included: a request it marked
        // while the wait ran out still waits.
        if (state->waiting_for_picker())
            deadline = std::max(deadline, Clock::now() + shared.limits.reply_wait);
        // A run the UI carries out under a time limit of its own ends by then
        // and answers with how it ended (stopped at the limit, say): its reply
        // is waited for until then and the usual wait past it.
        if (const auto until = state->runs_until())
            deadline = std::max(deadline, *until + shared.limits.reply_wait);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        if (auto answer = reply.receiver.wait_for(std::min(left, watch))) return answer;
        if (reply.receiver.settled()) break;
        if (peer.gone()) {
            state->try_abandon();
            return std::nullopt;
        }
    }
    // A reply that came after the last slice of the wait gave up, the one
    // that saw the reply channel settled included, is the answer.
    if (auto answer = reply.receiver.wait_for(std::chrono::milliseconds(0))) return answer;
    // No reply in time (or the UI dropped the request unanswered): whoever
    // moves the state first decides which time-out text is true.
    const bool never_taken =
        state->try_abandon() || state->load() == ControlRequestState::Abandoned;
    return nlohmann::json{{"error", never_taken ? kNeverTakenText : kTakenText}, {"ok", false}};
}

void serve_requests(int fd, LineReader& reader, ServerShared& shared) {
    std::string line;
    while (true) {
        // An idle connection keeps only its reader: a big line's buffer goes.
        if (line.capacity() > 4'096) {
            std::string().swap(line);
        } else {
            line.clear();
        }
        const auto status = reader.read_line(line, kMaxRequestLine + 1);
        if (status == LineReader::Status::Failed) {
            if (!line.empty())
                write_all(fd, mcp::serialise_reply(closing_reply(system_text(reader.error))));
            return;
        }
        if (status == LineReader::Status::End && line.empty()) return;
        if (status == LineReader::Status::TooLong) {
            write_all(fd, mcp::serialise_reply(closing_reply(request_too_large_text())));
            return;
        }
        if (status == LineReader::Status::Crowded) {
            write_all(fd, mcp::serialise_reply(
                              closing_reply(requests_crowded_text(shared.limits.max_unfinished))));
            return;
        }
        const bool last = status == LineReader::Status::End;
        if (!last) line.pop_back();  // the line feed

        LineOutcome outcome = read_request_line(line);
        if (auto* closing = std::get_if<ClosingText>(&outcome)) {
            write_all(fd, mcp::serialise_reply(closing_reply(closing->text)));
            return;
        }
        if (std::holds_alternative<BlankLine>(outcome)) {
            if (last) return;
            continue;
        }
        auto& request = std::get<ParsedRequest>(outcome);
        nlohmann::json id = std::move(request.id);
        // The request holds its own copy of what it needs: the line goes
        // before the wait.
        const std::size_t line_bytes = line.size();
        std::string().swap(line);
        auto counted = WaitingRequestBytes::take(shared.waiting_requests, line_bytes,
                                                 shared.limits.max_waiting_requests);
        if (!counted) {
            const nlohmann::json busy{
                {"error", requests_busy_text(shared.limits.max_waiting_requests)},
                {"id", std::move(id)},
                {"ok", false}};
            if (!write_all(fd, mcp::serialise_reply(busy)) || last) return;
            continue;
        }
        auto reply = perform(fd, shared, request);
        counted.reset();
        if (!reply) return;
        std::string out = reply_line(std::move(*reply), id);
        if (out.size() > shared.limits.max_reply) {
            out = mcp::serialise_reply(
                nlohmann::json{{"error", reply_too_large_text(out.size(), shared.limits.max_reply)},
                               {"id", std::move(id)},
                               {"ok", false}});
        }
        if (!write_all(fd, out)) return;
        if (last) return;
    }
}

// What a connection that is done still reads from its peer, and throws
// away: the rest of one of the longest request lines, while its bytes keep
// coming, and for at most a few seconds in all.
constexpr std::size_t kClosingDrainBytes = kMaxRequestLine + 1;
constexpr std::chrono::milliseconds kClosingDrainIdle{1'000};
constexpr std::chrono::milliseconds kClosingDrainMost{10'000};

// Ends the connection so that the last reply reaches the peer: a socket
// closed with bytes unread resets the connection, and a client still
// sending the line that was refused (most send a whole request before they
// read) would see the reset instead of the reply. The peer learns the end at
// once; what it still sends is read and dropped as above.
void close_connection(int fd) noexcept {
    ::shutdown(fd, SHUT_WR);
    const auto deadline = Clock::now() + kClosingDrainMost;
    std::size_t dropped = 0;
    char scratch[16'384];
    while (dropped < kClosingDrainBytes) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::min(left, kClosingDrainIdle).count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        const ssize_t n = ::recv(fd, scratch, sizeof scratch, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        dropped += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void serve_control_connection(int fd, std::shared_ptr<ServerShared> shared,
                              std::unique_ptr<WaitingSlot> waiting) {
    name_this_thread("control-conn");
    // No failure of one connection may leave its thread.
    try {
        LineReader reader(fd, shared->unfinished, shared->limits.max_unfinished);
        const bool accepted = authenticate(fd, reader, *shared);
        waiting->release();
        if (accepted) serve_requests(fd, reader, *shared);
    } catch (...) {
    }
    close_connection(fd);
}

// Refused connections held for their pause at once; past it they are closed
// without one.
constexpr std::size_t kMaxRefusedHeld = 64;
// The most connections taken from the listeners at one look. Their users
// are asked for together: where the kernel's socket table cannot be asked
// one by one, every peer of the batch costs one walk over the /proc tables
// in all, so a flood of refused peers cannot hold the owner out.
constexpr std::size_t kMaxAcceptBatch = 4'096;

// The listening sockets: 127.0.0.1 always, ::1 where the machine has it.
struct Listeners {
    int v4 = -1;
    int v6 = -1;
};

// Takes every connection pending on `listener`, up to the batch's room;
// false when accept failed for want of descriptors or memory.
bool accept_pending(int listener, std::vector<int>& batch) {
    while (batch.size() < kMaxAcceptBatch) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            batch.push_back(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    return true;
}

// The user of each peer of the batch, in order.
std::vector<std::optional<uid_t>> batch_peer_uids(const ControlServerLimits& limits,
                                                  std::span<const int> batch) {
    if (limits.peer_uids) return limits.peer_uids(batch);
    if (!limits.peer_uid) return loopback_peer_uids(batch);
    std::vector<std::optional<uid_t>> out;
    out.reserve(batch.size());
    for (const int fd : batch) out.push_back(limits.peer_uid(fd));
    return out;
}

// Starts the thread of one connection of the owner's.
void serve_owner(int fd, const std::shared_ptr<ServerShared>& shared) {
    if (!WaitingSlot::take(*shared)) {
        ::close(fd);
        return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    try {
        auto slot = std::make_unique<WaitingSlot>(*shared);
        std::thread(serve_control_connection, fd, shared, std::move(slot)).detach();
    } catch (...) {
        ::close(fd);
    }
}

void accept_control_connections(Listeners listeners, std::shared_ptr<ServerShared> shared) {
    name_this_thread("control");
    RefusedPeers refused(shared->limits.refusal_delay, kMaxRefusedHeld);
    std::vector<int> batch;
    while (true) {
        refused.close_due(Clock::now());
        pollfd p[2] = {{listeners.v4, POLLIN, 0}, {listeners.v6, POLLIN, 0}};
        const nfds_t count = listeners.v6 >= 0 ? 2 : 1;
        const int ready = ::poll(p, count, refused.wait_ms(Clock::now()));
        if (ready <= 0) continue;
        batch.clear();
        bool starved = false;
        for (nfds_t i = 0; i < count; ++i)
            if (p[i].revents & POLLIN) starved |= !accept_pending(p[i].fd, batch);
        // Out of descriptors or memory: pause rather than spin.
        if (starved) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (batch.empty()) continue;
        // Only the program's own user may talk to it. A peer the kernel
        // names as another user's, and one it cannot name at all (gone,
        // reset, not found), is refused before it can hold a slot or a
        // thread, after the pause every refusal takes.
        std::vector<std::optional<uid_t>> peers;
        try {
            peers = batch_peer_uids(shared->limits, batch);
        } catch (...) {
        }
        peers.resize(batch.size());
        const auto now = Clock::now();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!peers[i] || *peers[i] != ::geteuid()) {
                refused.refuse(batch[i], now);
                continue;
            }
            serve_owner(batch[i], shared);
        }
    }
}

// A listening socket on the loopback address of `family` at `port` (0: a
// free one), not blocking: a connection reset between the poll and the
// accept must not hold the accept loop, which also closes refused peers on
// time. Gives the socket, or the errno of the step that failed.
calvix::Expected<int, int> listen_on(int family, std::uint16_t port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return std::unexpected(errno);
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage storage{};
    socklen_t size = 0;
    if (family == AF_INET) {
        auto& addr = reinterpret_cast<sockaddr_in&>(storage);
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof addr;
    } else {
        // ::1 alone: the IPv4 listener serves the mapped addresses.
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        auto& addr = reinterpret_cast<sockaddr_in6&>(storage);
        addr.sin6_family = AF_INET6;
        addr.sin6_port = htons(port);
        addr.sin6_addr = in6addr_loopback;
        size = sizeof addr;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), size) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(error);
    }
    return fd;
}

std::uint16_t bound_port(int fd) {
    sockaddr_storage storage{};
    socklen_t len = sizeof storage;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &len) != 0) return 0;
    return storage.ss_family == AF_INET
               ? ntohs(reinterpret_cast<const sockaddr_in&>(storage).sin_port)
               : ntohs(reinterpret_cast<const sockaddr_in6&>(storage).sin6_port);
}

// A machine without IPv6 on its loopback has no ::1 for anyone to take.
bool no_ipv6_loopback(int error) {
    return error == EAFNOSUPPORT || error == EADDRNOTAVAIL || error == EPROTONOSUPPORT;
}

// How often a free port is asked for again when another program holds ::1
// at the one 127.0.0.1 was given.
constexpr int kFreePortTries = 16;

// Listens on 127.0.0.1 and ::1 at one port. Another user listening on ::1
// at our port would be handed the token of every client that tries
// `localhost` as ::1 first, so ::1 must be ours too: a free port is tried
// again, a port asked for is refused.
[[nodiscard]] calvix::Expected<std::pair<Listeners, std::uint16_t>, std::string> bind_listeners(
    std::uint16_t port) {
    for (int attempt = 0;; ++attempt) {
        const auto v4 = listen_on(AF_INET, port);
        if (!v4)
            return std::unexpected("could not listen on 127.0.0.1:" + std::to_string(port) + ": " +
                                   system_text(v4.error()));
        const std::uint16_t actual = bound_port(*v4);
        if (actual == 0) {
            const int error = errno;
            ::close(*v4);
            return std::unexpected("could not read the bound port: " + system_text(error));
        }
        const auto v6 = listen_on(AF_INET6, actual);
        if (v6) return std::pair{Listeners{*v4, *v6}, actual};
        if (no_ipv6_loopback(v6.error())) return std::pair{Listeners{*v4, -1}, actual};
        ::close(*v4);
        if (port != 0 || attempt + 1 >= kFreePortTries)
            return std::unexpected("could not listen on [::1]:" + std::to_string(actual) + ": " +
                                   system_text(v6.error()));
    }
}

[[nodiscard]] calvix::Expected<std::string, std::string> random_token() {
    std::uint8_t bytes[32];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(system_text(errno));
        got += static_cast<std::size_t>(n);
    }
    return mcp::hex_lower(bytes);
}

void note(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

calvix::Expected<ControlServerStart, std::string> start_control_server(
    std::uint16_t port, std::optional<std::string> token, std::function<void()> request_repaint,
    const ControlServerLimits& limits) {
    auto bound = bind_listeners(port);
    if (!bound) return std::unexpected(bound.error());
    const auto [listeners, actual_port] = *bound;
    const std::string port_text = std::to_string(actual_port);
    const auto close_listeners = [&listeners] {
        ::close(listeners.v4);
        if (listeners.v6 >= 0) ::close(listeners.v6);
    };

    auto shared = std::make_shared<ServerShared>();
    shared->request_repaint = std::move(request_repaint);
    shared->limits = limits;
    const std::string_view given = token ? trim_white_space(*token) : std::string_view();
    if (!given.empty()) {
        if (given.size() < kMinTokenBytes) {
            close_listeners();
            return std::unexpected("the control token must have at least " +
                                   std::to_string(kMinTokenBytes) + " characters");
        }
        shared->token = std::string(given);
        note("calvix: control channel on 127.0.0.1:" + port_text +
             " requires the token you set (clients: CALVIX_CONTROL_TOKEN)\n");
    } else {
        auto generated = random_token();
        if (!generated) {
            close_listeners();
            return std::unexpected("no random numbers for the control token: " + generated.error());
        }
        auto path = mcp::write_token_file(actual_port, *generated);
        if (!path) {
            close_listeners();
            return std::unexpected(path.error());
        }
        shared->token = std::move(*generated);
        note("calvix: control channel on 127.0.0.1:" + port_text + "; its token is in " + *path +
             " (calvix-cli reads it)\n");
    }
    RequestChannel channel = make_request_channel();
    shared->requests = std::move(channel.sender);
    try {
        std::thread(accept_control_connections, listeners, shared).detach();
    } catch (const std::system_error& error) {
        close_listeners();
        return std::unexpected(std::string("could not start the control thread: ") + error.what());
    }
    ui::log_info("Tessary::control_server",
                 std::string("control channel listening on 127.0.0.1:") + port_text +
                     (listeners.v6 >= 0 ? " and [::1]:" + port_text : std::string()));
    return ControlServerStart{std::move(channel.receiver), actual_port};
}

}  // namespace calvix::ui::control
