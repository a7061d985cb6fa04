// ui/control/tests/control_client.h — a small blocking loopback client for the
// control server tests: connect, send bytes, read reply lines with a time
// limit.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "ui/control/tests/loopback_clients.h"

namespace calvix::ui::control::testing {

class Client {
  public:
    explicit Client(std::uint16_t port, ClientKind kind = ClientKind::Ipv4)
        : fd_(connect_loopback(kind, port)), connected_(fd_ >= 0) {
        if (!connected_)
            why_no_line_ = "could not connect to 127.0.0.1:" + std::to_string(port) + ": " +
                           std::strerror(errno);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { close(); }

    bool connected() const { return connected_; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void shutdown_write() { ::shutdown(fd_, SHUT_WR); }
    // Closes with a reset instead of an end of stream.
    void reset() {
        const linger now{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        close();
    }

    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // The next line without its line feed; none on end of stream or when
    // `limit` passed first (why_no_line() then says which).
    std::optional<std::string> read_line(
        std::chrono::milliseconds limit = std::chrono::milliseconds(5'000)) {
        if (fd_ < 0) {
            if (connected_) why_no_line_ = "the connection was closed by this client";
            return std::nullopt;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::size_t scanned = 0;
        while (true) {
            const std::size_t lf = pending_.find('\n', scanned);
            if (lf != std::string::npos) {
                std::string line = pending_.substr(0, lf);
                pending_.erase(0, lf + 1);
                return line;
            }
            scanned = pending_.size();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return no_line("no reply line within " + seconds(limit));
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return no_line(std::string("poll failed: ") + std::strerror(errno));
            if (ready == 0) return no_line("no reply line within " + seconds(limit));
            char buf[65536];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return no_line(std::string("reading failed: ") + std::strerror(errno));
            if (n == 0) return no_line("the server closed the connection");
            pending_.append(buf, static_cast<std::size_t>(n));
            received_ += static_cast<std::size_t>(n);
        }
    }
    // Why the last read_line gave no line, with how many bytes had come on
    // the connection by then.
    const std::string& why_no_line() const { return why_no_line_; }

    // True when the server closed the connection (end of stream) within `limit`.
    bool closed_by_server(std::chrono::milliseconds limit = std::chrono::milliseconds(5'000)) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return false;
        char c;
        return ::recv(fd_, &c, 1, MSG_PEEK) <= 0 && pending_.empty();
    }

    // Whether the server has read every byte this client sent, within
    // `limit`: in the system's TCP table (/proc/net/tcp) this end of the
    // connection has nothing left to send and the server's end nothing left
    // unread. A test that needs the server to be holding what was sent waits
    // for this instead of a pause that guesses how busy the machine is.
    bool sent_bytes_taken(std::uint16_t server_port,
                          std::chrono::milliseconds limit = std::chrono::milliseconds(10'000)) {
        sockaddr_in own{};
        socklen_t len = sizeof own;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&own), &len) != 0) return false;
        const unsigned client_port = ntohs(own.sin_port);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (true) {
            int drained = 0;
            std::ifstream table("/proc/net/tcp");
            std::string line;
            std::getline(table, line);  // the column names
            while (std::getline(table, line)) {
                unsigned local = 0, remote = 0, tx = 0, rx = 0;
                // "sl: 0100007F:PORT 0100007F:PORT st tx_queue:rx_queue ..."
                if (std::sscanf(line.c_str(), " %*u: %*8X:%X %*8X:%X %*X %X:%X", &local, &remote,
                                &tx, &rx) != 4)
                    continue;
                if (local == client_port && remote == server_port && tx == 0) ++drained;
                if (local == server_port && remote == client_port && rx == 0) ++drained;
            }
            if (drained == 2) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

  private:
    std::nullopt_t no_line(const std::string& why) {
        why_no_line_ = why + " (" + std::to_string(received_) + " bytes received on the " +
                       "connection, " + std::to_string(pending_.size()) + " of them in an " +
                       "unfinished line)";
        return std::nullopt;
    }
    static std::string seconds(std::chrono::milliseconds span) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(span.count()) / 1000);
        return text;
    }

    int fd_ = -1;
    bool connected_ = false;
    std::string pending_;
    std::size_t received_ = 0;  // every byte read from the connection
    std::string why_no_line_;
};

}  // namespace calvix::ui::control::testing
