// ui/toolkit/repaint.cpp — repaint requests and the loop's wait.
#include "ui/toolkit/repaint.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace calvix::ui::toolkit {

double monotonic_ms() noexcept {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Repaint::request() {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        wake = wake_;
    }
    if (wake) wake();
}

void Repaint::request_after(double delay_ms) {
    if (!std::isfinite(delay_ms) || delay_ms <= 0) {
        request();
        return;
    }
    const double at = monotonic_ms() + delay_ms;
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        if (!deadline_ || at < *deadline_) deadline_ = at;
        wake = wake_;
    }
    // The loop may be sleeping without a timeout: it must learn the deadline.
    if (wake) wake();
}

std::optional<double> Repaint::wait_timeout_ms(double now_ms) const {
    std::lock_guard lock(mutex_);
    if (requested_) return 0.0;
    if (!deadline_) return std::nullopt;
    return std::max(0.0, *deadline_ - now_ms);
}

bool Repaint::take_due(double now_ms) {
    std::lock_guard lock(mutex_);
    bool due = requested_;
    requested_ = false;
    if (deadline_ && *deadline_ <= now_ms) {
        due = true;
        deadline_.reset();
    }
    return due;
}

void Repaint::set_wake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

}  // namespace calvix::ui::toolkit
