// core/plain_evaluation.h — the plain-evaluation switch: when it is on, every
// speed device of the evaluation stands aside and the evaluation takes its
// plain path, so that the results of the two can be compared.
//
// A speed device (a summary kept for a pass, a sorted view or a kept bound
// over a shared array, a shortcut over ROW or COLUMN of a whole line, the
// rest of an array counted once with its multiplicity, a read clipped to the
// spills that meet it, a part of a rule worked out once…) may change the
// cost of an evaluation, never its result. Every such device asks
// plain_evaluation() at its door, in one line, and declines when it is on:
//
//     if (plain_evaluation()) return std::nullopt;   // or: compute(), …
//
// A new device does the same, and the generated comparison
// (calc/pass/tests/device_compare_test.cpp, fuzz/devices_fuzz.cpp) then
// checks it against the plain path.
//
// The switch is off by default and no user setting turns it on: tests set it
// (PlainEvaluation below) around whole evaluations, never while one runs.
#pragma once

#include <atomic>

namespace calvix {

namespace detail {
extern std::atomic<bool> g_plain_evaluation;
}  // namespace detail

// True while the speed devices are off.
inline bool plain_evaluation() noexcept {
    return detail::g_plain_evaluation.load(std::memory_order_relaxed);
}

// Turns the speed devices off (on: true) for the life of the object, and back
// to what they were after it. Not for use while an evaluation runs.
class PlainEvaluation {
  public:
    explicit PlainEvaluation(bool on = true) noexcept
        : before_(detail::g_plain_evaluation.exchange(on, std::memory_order_relaxed)) {}
    ~PlainEvaluation() { detail::g_plain_evaluation.store(before_, std::memory_order_relaxed); }
    PlainEvaluation(const PlainEvaluation&) = delete;
    PlainEvaluation& operator=(const PlainEvaluation&) = delete;

  private:
    bool before_;
};

}  // namespace calvix
