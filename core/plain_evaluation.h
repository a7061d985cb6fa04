// core/plain_evaluation.h — the plain-evaluation switch: when it is on, every
// speed device of the evaluation stands aside and the evaluation takes its
// plain path, so that the results of the two can be compared.
//
// A speed device (a summary kept for a pass, a sorted view or a kept bound
// over a shared array, a shortcut over ROW or COLUMN of a whole line, the
// rest of an array counted once with its multiplicity, a read clipped to the
// spills that meet it, a part of a rule worked out once…) may change the
// cost of an evaluation, never its result. Every such device asks
// plain_evaluation() at its door, in one line, naming itself, and declines
// when it is on:
//
//     if (plain_evaluation(SpeedDevice::RangeSummary)) return compute();
//
// A new device is listed in core/speed_devices.h with the comparison that
// reaches it (the generated one: calc/pass/tests/device_compare_test.cpp,
// fuzz/devices_fuzz.cpp), which checks it against the plain path and that
// its door was entered with the switch off and declined with it on.
//
// The switch is off by default and no user setting turns it on: tests set it
// (PlainEvaluation below) around whole evaluations, never while one runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/speed_devices.h"

namespace calvix {

namespace detail {
// Bit 0: the switch; bit 1: a DeviceTally counts. Zero on the everyday path,
// where a door costs one relaxed load.
inline constexpr std::uint8_t kPlainBit = 1;
inline constexpr std::uint8_t kTallyBit = 2;
extern std::atomic<std::uint8_t> g_plain_evaluation;
// Counts the door of `device` and answers the switch.
bool tallied_door(SpeedDevice device, std::uint8_t state) noexcept;
}  // namespace detail

// True while the speed devices are off: the door of `device` declines.
inline bool plain_evaluation(SpeedDevice device) noexcept {
    const std::uint8_t state = detail::g_plain_evaluation.load(std::memory_order_relaxed);
    if (state == 0) [[likely]]
        return false;
    if ((state & detail::kTallyBit) == 0) return true;
    return detail::tallied_door(device, state);
}

// True while the switch is on, for a test that asks without being a door.
inline bool plain_evaluation_on() noexcept {
    return (detail::g_plain_evaluation.load(std::memory_order_relaxed) & detail::kPlainBit) != 0;
}

// Turns the speed devices off (on: true) for the life of the object, and back
// to what they were after it. Not for use while an evaluation runs.
class PlainEvaluation {
  public:
    explicit PlainEvaluation(bool on = true) noexcept
        : before_(
              (on ? detail::g_plain_evaluation.fetch_or(detail::kPlainBit,
                                                        std::memory_order_relaxed)
                  : detail::g_plain_evaluation.fetch_and(
                        static_cast<std::uint8_t>(~detail::kPlainBit), std::memory_order_relaxed)) &
              detail::kPlainBit) {}
    ~PlainEvaluation() {
        if (before_ != 0) {
            detail::g_plain_evaluation.fetch_or(detail::kPlainBit, std::memory_order_relaxed);
        } else {
            detail::g_plain_evaluation.fetch_and(static_cast<std::uint8_t>(~detail::kPlainBit),
                                                 std::memory_order_relaxed);
        }
    }
    PlainEvaluation(const PlainEvaluation&) = delete;
    PlainEvaluation& operator=(const PlainEvaluation&) = delete;

  private:
    std::uint8_t before_;
};

}  // namespace calvix
