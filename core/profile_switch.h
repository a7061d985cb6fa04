// core/profile_switch.h — whether timing lines are asked for: the variable
// CALVIX_PROFILE set in the environment. Every edit asks several times, and a
// look through the environment costs as much as a small edit's bookkeeping, so
// the answer is read once and kept.
#pragma once

namespace calvix {

// True when CALVIX_PROFILE was set (to anything, the empty text too) when the
// environment was last read: at the first call, or at reread_profile_switch.
bool profiling_enabled() noexcept;

// Reads the environment again: for a program (or a test) that sets or clears
// the variable itself while it runs.
void reread_profile_switch() noexcept;

}  // namespace calvix
