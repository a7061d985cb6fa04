// ostrel-libs/update/tests/loopback_server.h — a small HTTP server on
// 127.0.0.1 for the updater's tests: each connection reads one request and
// hands it to the test's handler, which writes whatever answer the test
// needs (partial bodies, drops, stalls, redirects) and then the connection
// closes. Nothing ever leaves the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::update::testing {

struct Request {
    std::string method, target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// Reads "METHOD target HTTP/1.1" and the headers of one request.
inline Request parse_request_head(const std::string& data) {
    Request request;
    std::size_t end = data.find("\r\n");
    std::string first = data.substr(0, end);
    std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
    request.method = first.substr(0, sp1);
    request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = end + 2;
    while (true) {
        std::size_t next = data.find("\r\n", pos);
        if (next == pos || next == std::string::npos) break;
        std::string line = data.substr(pos, next - pos);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            for (char& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            request.headers[name] = value;
        }
        pos = next + 2;
    }
    return request;
}

class Connection {
  public:
    explicit Connection(int fd) : fd_(fd) {}
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // A complete answer with a Content-Length and the given extra headers.
    bool respond(int status, std::string_view body, std::string_view extra_headers = {}) {
        std::string head = "HTTP/1.1 " + std::to_string(status) + " X\r\nConnection: close\r\n" +
                           "Content-Length: " + std::to_string(body.size()) + "\r\n" +
                           std::string(extra_headers) + "\r\n";
        return send(head) && send(body);
    }
    // Reads and drops whatever the client sends until it hangs up; false when
    // it has not within `limit`. For a test that stalls an answer: the
    // connection stays open for as long as the client waits, however slow
    // the machine, where a fixed pause would guess.
    bool wait_for_hangup(std::chrono::seconds limit) {
        const timeval tv{static_cast<time_t>(limit.count()), 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buffer[4096];
        ssize_t n;
        while ((n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0) {
        }
        return n == 0 || errno == ECONNRESET;
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

class LoopbackServer {
  public:
    using Handler = std::function<void(const Request&, Connection&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 64);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The accept thread is joined before the listening socket is closed: a
    // closed descriptor's number may be handed to the next socket opened
    // while that thread is still about to accept on it.
    ~LoopbackServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        for (auto& t : workers_) t.join();
    }
    int port() const { return port_; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The listening socket, for a test that speaks TLS on top of it.
    int listener() const { return listener_; }

  private:
    void serve() {
        while (!stopping_) {
            int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            workers_.emplace_back([this, fd] {
                Request request;
                if (read_request(fd, request)) {
                    {
                        std::lock_guard lock(mutex_);
                        requests_.push_back(request);
                    }
                    Connection c(fd);
                    handler_(request, c);
                }
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
            });
        }
    }

    static bool read_request(int fd, Request& request) {
        std::string data;
        char buffer[4096];
        while (data.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            data.append(buffer, static_cast<std::size_t>(n));
        }
        request = parse_request_head(data);
        return true;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace ostrel::update::testing
