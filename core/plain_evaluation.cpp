// core/plain_evaluation.cpp — the plain-evaluation switch's one state, and the
// tally of the speed devices' doors.
#include "core/plain_evaluation.h"

namespace calvix {

namespace detail {

std::atomic<std::uint8_t> g_plain_evaluation{0};

namespace {
// Relaxed counters: the doors count from the pass's side threads, and the
// tally is read after the evaluations end.
std::array<std::atomic<std::uint64_t>, kSpeedDeviceCount> g_entered{};
std::array<std::atomic<std::uint64_t>, kSpeedDeviceCount> g_declined{};
}  // namespace

bool tallied_door(SpeedDevice device, std::uint8_t state) noexcept {
    const bool plain = (state & kPlainBit) != 0;
    const auto i = static_cast<std::size_t>(device);
    if (i < kSpeedDeviceCount)
        (plain ? g_declined : g_entered)[i].fetch_add(1, std::memory_order_relaxed);
    return plain;
}

}  // namespace detail

DeviceTally::DeviceTally() noexcept {
    for (std::size_t i = 0; i < kSpeedDeviceCount; ++i) {
        detail::g_entered[i].store(0, std::memory_order_relaxed);
        detail::g_declined[i].store(0, std::memory_order_relaxed);
    }
    detail::g_plain_evaluation.fetch_or(detail::kTallyBit, std::memory_order_relaxed);
}

DeviceTally::~DeviceTally() {
    detail::g_plain_evaluation.fetch_and(static_cast<std::uint8_t>(~detail::kTallyBit),
                                         std::memory_order_relaxed);
}

DeviceCounts DeviceTally::counts() const noexcept {
    DeviceCounts c;
    for (std::size_t i = 0; i < kSpeedDeviceCount; ++i) {
        c.entered[i] = detail::g_entered[i].load(std::memory_order_relaxed);
        c.declined[i] = detail::g_declined[i].load(std::memory_order_relaxed);
    }
    return c;
}

}  // namespace calvix
