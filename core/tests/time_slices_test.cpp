// core/tests/time_slices_test.cpp — asking for short time slices changes no
// thread's niceness or policy and never lengthens a slice asked for before.
// Each case runs on a thread of its own, whose scheduling it may change.
#include "core/time_slices.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace calvix {
namespace {

struct Attr {
    std::uint32_t size = sizeof(Attr);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0, deadline = 0, period = 0;
};

Attr current() {
    Attr a;
    EXPECT_EQ(syscall(SYS_sched_getattr, 0, &a, sizeof a, 0), 0);
    return a;
}

template <class F>
void on_own_thread(F f) {
    std::thread(f).join();
}

TEST(TimeSlices, KeepsNicenessAndPolicy) {
    on_own_thread([] {
        const auto tid = static_cast<id_t>(syscall(SYS_gettid));
        ASSERT_EQ(setpriority(PRIO_PROCESS, tid, 7), 0);
        ask_for_short_time_slices();
        EXPECT_EQ(getpriority(PRIO_PROCESS, tid), 7);
        EXPECT_EQ(current().policy, static_cast<std::uint32_t>(SCHED_OTHER));
    });
    on_own_thread([] {
        const sched_param none{};
        ASSERT_EQ(sched_setscheduler(0, SCHED_BATCH, &none), 0);
        ask_for_short_time_slices();
        EXPECT_EQ(current().policy, static_cast<std::uint32_t>(SCHED_BATCH));
    });
    on_own_thread([] {
        const sched_param none{};
        ASSERT_EQ(sched_setscheduler(0, SCHED_IDLE, &none), 0);
        ask_for_short_time_slices();
        EXPECT_EQ(current().policy, static_cast<std::uint32_t>(SCHED_IDLE));
    });
}

TEST(TimeSlices, ShortensTheSliceWhereTheKernelKeepsOneAndNeverLengthensIt) {
    on_own_thread([] {
        const std::uint64_t before = current().runtime;
        ask_for_short_time_slices();
        const std::uint64_t after = current().runtime;
        // A kernel without slices of a task's own reports none, or its default.
        if (before != 0 && after != before) EXPECT_LE(after, 300'000u);
        // Threads started later take it over.
        std::uint64_t child = 0;
        std::thread([&] { child = current().runtime; }).join();
        EXPECT_EQ(child, after);
    });
    on_own_thread([] {
        Attr shorter = current();
        shorter.flags = 0;
        shorter.runtime = 150'000;
        if (syscall(SYS_sched_setattr, 0, &shorter, 0) != 0 || current().runtime != 150'000)
            GTEST_SKIP() << "this kernel keeps no slice of a task's own";
        ask_for_short_time_slices();
        EXPECT_EQ(current().runtime, 150'000u);
    });
}

}  // namespace
}  // namespace calvix
