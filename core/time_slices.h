// core/time_slices.h — asking the scheduler for short time slices, so that a
// thread woken by another runs soon on a busy machine.
#pragma once

namespace calvix {

// Asks that the calling thread, and every thread it starts from then on,
// run in short time slices: called first thing in main, that is the whole
// process. The opening and the recalculation hand work from
// thread to thread many times; on a machine whose processors are all busy,
// each woken thread otherwise waits out the slice of whatever runs there
// (about 3 ms), and a workbook opened beside busy programs took 10 to 15 %
// longer. The share of the processors is unchanged: only how soon a woken
// thread gets its turn. Keeps the scheduling policy and niceness, never
// lengthens a slice already asked for, and does nothing where the kernel
// does not take the request.
void ask_for_short_time_slices() noexcept;

}  // namespace calvix
