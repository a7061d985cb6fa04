// core/clock.h — Clock: the one place where the current time is read.
//
// Everything that needs "now" (NOW, TODAY, a typed date without a year) asks a
// Clock that its caller hands in. The system clock is the default; tests and
// callers that need a frozen moment pass a FixedClock of their own, so there is
// no process-wide override to set and reset.
//
// The time a Clock gives is the user's LOCAL wall-clock time (the system time
// zone), counted as milliseconds since 1970-01-01 00:00 of that civil time —
// not UTC. A spreadsheet's NOW and TODAY show the time on the user's wall
// clock, and serial 25,569 + millis / 86,400,000 is then that local moment.
#pragma once

#include <optional>

namespace calvix {

class Clock {
  public:
    virtual ~Clock() = default;
    // The current local civil time in whole milliseconds since 1970-01-01
    // 00:00 (as a 64-bit float), or nothing when the clock cannot be read.
    virtual std::optional<double> now_millis() const = 0;
};

// The system's clock converted to the local time zone (stateless, shared).
const Clock& system_clock() noexcept;

// A clock that stands still at the moment it is given (nothing: an unreadable
// clock). The owner may move it with set().
class FixedClock final : public Clock {
  public:
    explicit FixedClock(std::optional<double> millis) noexcept : millis_(millis) {}
    std::optional<double> now_millis() const override { return millis_; }
    void set(std::optional<double> millis) noexcept { millis_ = millis; }

  private:
    std::optional<double> millis_;
};

// The current local time read from the given clock (the system clock by default).
inline std::optional<double> now_millis(const Clock& clock = system_clock()) {
    return clock.now_millis();
}

}  // namespace calvix
