// ui/toolkit/repaint.h — Repaint: requests for a new frame, now or after a
// delay, from any thread. The window loop sleeps in its event wait for at
// most `wait_timeout_ms` and draws when `take_due` says so; a request made
// while it sleeps wakes it through the wake callback (the window layer
// passes one that posts an empty event), so nothing ever spins.
#pragma once

#include <functional>
#include <mutex>
#include <optional>

namespace calvix::ui::toolkit {

// Milliseconds on a monotonic clock that starts at the first call.
double monotonic_ms() noexcept;

class Repaint {
  public:
    // A frame as soon as possible.
    void request();
    // A frame once `delay_ms` milliseconds have passed (an earlier pending
    // deadline stays).
    void request_after(double delay_ms);

    // How long the loop may sleep from `now_ms`: 0 when a frame is due,
    // the time to the next deadline, or none (sleep until an event).
    std::optional<double> wait_timeout_ms(double now_ms) const;
    // Whether a frame is due at `now_ms`; clears what it reports.
    bool take_due(double now_ms);

    // Called after every request, from the requesting thread.
    void set_wake(std::function<void()> wake);

  private:
    mutable std::mutex mutex_;
    bool requested_ = false;
    std::optional<double> deadline_;
    std::function<void()> wake_;
};

}  // namespace calvix::ui::toolkit
