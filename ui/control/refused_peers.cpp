// ui/control/refused_peers.cpp — refused connections held for their pause.
#include "ui/control/refused_peers.h"

#include <unistd.h>

namespace calvix::ui::control {

// Each refused socket is closed once: when its pause ends, at once if it cannot be queued, or here
// at destruction.
RefusedPeers::~RefusedPeers() {
    for (const Held& h : held_) ::close(h.fd);
}

void RefusedPeers::refuse(int fd, Clock::time_point now) {
    if (pause_.count() <= 0 || held_.size() >= most_) {
        ::close(fd);
        return;
    }
    try {
        // With one pause for all, appending keeps the queue in due order.
        held_.push_back(Held{fd, now + pause_});
    } catch (...) {
        ::close(fd);
    }
}

void RefusedPeers::close_due(Clock::time_point now) {
    while (!held_.empty() && held_.front().due <= now) {
        ::close(held_.front().fd);
        held_.pop_front();
    }
}

int RefusedPeers::wait_ms(Clock::time_point now) const {
    if (held_.empty()) return -1;
    // Rounded up, so 0.3 ms left gives 1 and poll() does not wake too early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(held_.front().due - now);
    return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace calvix::ui::control
