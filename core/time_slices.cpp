// core/time_slices.cpp — a short time slice asked of the kernel's fair scheduler.
#include "core/time_slices.h"

#include <cerrno>

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace calvix {

namespace {

#if defined(__linux__) && defined(SYS_sched_getattr) && defined(SYS_sched_setattr)
#define CALVIX_SCHED_ATTR 1
// The kernel's struct sched_attr in its first form, which every kernel that
// knows the calls takes.
struct SchedAttr {
    std::uint32_t size = sizeof(SchedAttr);
    std::uint32_t policy = 0;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    // For the fair policies, the time slice, in nanoseconds.
    std::uint64_t runtime = 0;
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};
static_assert(sizeof(SchedAttr) == 48);

constexpr std::uint32_t kPolicyNormal = 0;  // SCHED_OTHER
constexpr std::uint32_t kPolicyBatch = 3;   // SCHED_BATCH
constexpr std::uint64_t kResetOnFork = 1;   // SCHED_FLAG_RESET_ON_FORK

bool read_attr(SchedAttr& attr) noexcept {
    const int saved_errno = errno;
    const bool read = syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) == 0;
    errno = saved_errno;
    return read;
}
#endif

// Well above a thread switch, well below the default slice.
constexpr std::uint64_t kShortSliceNs = 300'000;

}  // namespace

void ask_for_short_time_slices() noexcept {
    ask_for_time_slice(kShortSliceNs);
}

void ask_for_time_slice(std::uint64_t ns) noexcept {
#ifdef CALVIX_SCHED_ATTR
    SchedAttr attr;
    if (!read_attr(attr) || !(attr.policy == kPolicyNormal || attr.policy == kPolicyBatch) ||
        (attr.runtime != 0 && attr.runtime <= ns))
        return;
    attr.size = sizeof attr;
    // Only the flag this form of the record can carry alone.
    attr.flags &= kResetOnFork;
    attr.runtime = ns;
    // A kernel that keeps no slice of a task's own ignores the field or
    // refuses the call; either way nothing else changed.
    const int saved_errno = errno;
    (void)syscall(SYS_sched_setattr, 0, &attr, 0);
    errno = saved_errno;
#else
    (void)ns;
#endif
}

std::uint64_t time_slice_ns() noexcept {
#ifdef CALVIX_SCHED_ATTR
    SchedAttr attr;
    return read_attr(attr) ? attr.runtime : 0;
#else
    return 0;
#endif
}

}  // namespace calvix
