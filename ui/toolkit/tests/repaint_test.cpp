// Repaint requests: now, after a delay, from another thread.
#include "ui/toolkit/repaint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace calvix::ui::toolkit {
namespace {

TEST(ToolkitRepaint, NothingPendingMeansSleepUntilAnEvent) {
    Repaint repaint;
    EXPECT_FALSE(repaint.wait_timeout_ms(monotonic_ms()).has_value());
    EXPECT_FALSE(repaint.take_due(monotonic_ms()));
}

TEST(ToolkitRepaint, ARequestIsDueOnceAndWakesTheLoop) {
    Repaint repaint;
    std::atomic<int> wakes = 0;
    repaint.set_wake([&] { ++wakes; });
    std::thread other([&] { repaint.request(); });
    other.join();
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_EQ(repaint.wait_timeout_ms(monotonic_ms()), 0.0);
    EXPECT_TRUE(repaint.take_due(monotonic_ms()));
    EXPECT_FALSE(repaint.take_due(monotonic_ms()));
}

TEST(ToolkitRepaint, DelayedRequestsKeepTheEarliestDeadline) {
    Repaint repaint;
    const double now = monotonic_ms();
    repaint.request_after(2000);
    repaint.request_after(200);
    repaint.request_after(5000);
    const auto timeout = repaint.wait_timeout_ms(now);
    ASSERT_TRUE(timeout);
    EXPECT_GT(*timeout, 100);
    EXPECT_LE(*timeout, 250);
    EXPECT_FALSE(repaint.take_due(now));
    // Drawing a frame for another reason keeps the deadline.
    repaint.request();
    EXPECT_TRUE(repaint.take_due(now));
    EXPECT_TRUE(repaint.wait_timeout_ms(now).has_value());
    EXPECT_TRUE(repaint.take_due(now + 300));
    EXPECT_FALSE(repaint.wait_timeout_ms(now + 300).has_value());
}

}  // namespace
}  // namespace calvix::ui::toolkit
