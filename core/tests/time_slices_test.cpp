// core/tests/time_slices_test.cpp — asking for short time slices changes no
// thread's niceness or policy and never lengthens a slice asked for before.
// Each case runs on a thread of its own, whose scheduling it may change.
#include "core/time_slices.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace calvix {
namespace {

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
        EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    });
    for (const int policy : {SCHED_BATCH, SCHED_IDLE}) {
        on_own_thread([policy] {
            const sched_param none{};
            ASSERT_EQ(sched_setscheduler(0, policy, &none), 0);
            ask_for_short_time_slices();
            EXPECT_EQ(sched_getscheduler(0), policy);
        });
    }
}

TEST(TimeSlices, ShortensTheSliceWhereTheKernelKeepsOneAndNeverLengthensIt) {
    on_own_thread([] {
        const std::uint64_t before = time_slice_ns();
        ask_for_short_time_slices();
        const std::uint64_t after = time_slice_ns();
        // A kernel without slices of a task's own reports none, or its default.
        if (before != 0 && after != before) EXPECT_LE(after, 300'000u);
        // Threads started later take it over.
        std::uint64_t child = 0;
        std::thread([&] { child = time_slice_ns(); }).join();
        EXPECT_EQ(child, after);
    });
    on_own_thread([] {
        ask_for_time_slice(150'000);
        if (time_slice_ns() != 150'000)
            GTEST_SKIP() << "this kernel keeps no slice of a task's own";
        ask_for_short_time_slices();
        EXPECT_EQ(time_slice_ns(), 150'000u);
    });
}

}  // namespace
}  // namespace calvix
