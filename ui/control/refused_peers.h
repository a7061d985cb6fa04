// ui/control/refused_peers.h — RefusedPeers: connections the control
// server has refused, held for the refusal's pause and then closed, so a
// refused peer learns nothing sooner than one whose token was wrong,
// while the accept loop goes on taking connections meanwhile.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace calvix::ui::control {

class RefusedPeers {
  public:
    using Clock = std::chrono::steady_clock;

    // `pause`: how long each is held; `most`: how many are held at once. A
    // flood of refused peers must not spend the program's descriptors, so
    // one past `most` is closed at once.
    RefusedPeers(std::chrono::milliseconds pause, std::size_t most) : pause_(pause), most_(most) {}
    RefusedPeers(const RefusedPeers&) = delete;
    RefusedPeers& operator=(const RefusedPeers&) = delete;
    ~RefusedPeers();

    // Takes the socket `fd` to close once its pause is over.
    void refuse(int fd, Clock::time_point now);
    // Closes those whose pause is over.
    void close_due(Clock::time_point now);
    // Milliseconds until the next is due, for poll(): -1 when none is held.
    int wait_ms(Clock::time_point now) const;

  private:
    struct Held {
        int fd;
        Clock::time_point due;
    };
    std::chrono::milliseconds pause_;
    std::size_t most_;
    std::deque<Held> held_;  // in the order they are due: the pause is one
};

}  // namespace calvix::ui::control
