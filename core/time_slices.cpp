// core/time_slices.cpp — a short time slice asked of the kernel's fair scheduler.
#include "core/time_slices.h"

#include <cerrno>
#include <cstdint>

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace calvix {

namespace {

#if defined(__linux__) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
// The kernel's struct sched_attr in its first form, which every kernel that
// knows the call takes.
struct SchedAttr {
    std::uint32_t size = sizeof(SchedAttr);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    // For the fair policies, the time slice asked for, in nanoseconds.
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};
static_assert(sizeof(SchedAttr) == 48);

constexpr std::uint32_t kPolicyNormal = 0;  // SCHED_OTHER
constexpr std::uint32_t kPolicyBatch = 3;   // SCHED_BATCH
constexpr std::uint64_t kResetOnFork = 1;   // SCHED_FLAG_RESET_ON_FORK
// Well above a thread switch, well below the default slice.
constexpr std::uint64_t kSliceNs = 300'000;
#endif

}  // namespace

void ask_for_short_time_slices() noexcept {
#if defined(__linux__) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
    const int saved_errno = errno;
    SchedAttr attr;
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0 &&
        (attr.policy == kPolicyNormal || attr.policy == kPolicyBatch) &&
        (attr.runtime == 0 || attr.runtime > kSliceNs)) {
        attr.size = sizeof attr;
        // Only the flag this form of the record can carry alone.
        attr.flags &= kResetOnFork;
        attr.runtime = kSliceNs;
        // A kernel that keeps no slice of a task's own ignores the field or
        // refuses the call; either way nothing else changed.
        (void)syscall(SYS_sched_setattr, 0, &attr, 0);
    }
    errno = saved_errno;
#endif
}

}  // namespace calvix
