// core/time_slices.h — asking the scheduler for short time slices, so that a
// thread woken by another runs soon on a busy machine.
#pragma once

#include <cstdint>

namespace calvix {

// Asks that the calling thread, and every thread it starts from then on,
// run in short time slices: called first thing in main, that is the whole
// process. The opening and the recalculation hand work from thread to
// thread many times; on a machine whose processors are all busy, each woken
// thread otherwise waits out the slice of whatever runs there (about 3 ms),
// and a workbook opened beside busy programs took 12 to 17 % longer. The
// share of the processors is unchanged: only how soon a woken thread gets
// its turn.
void ask_for_short_time_slices() noexcept;

// The same for a slice of `ns` nanoseconds. Keeps the scheduling policy and
// niceness, leaves a thread of neither normal nor batch policy alone, never
// lengthens a slice already asked for, and does nothing where the kernel
// does not take the request.
void ask_for_time_slice(std::uint64_t ns) noexcept;

// The calling thread's time slice in nanoseconds as the kernel reports it;
// 0 where it reports none.
std::uint64_t time_slice_ns() noexcept;

}  // namespace calvix
