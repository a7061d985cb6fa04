// core/usable_processors.h — usable_processors: how many threads the process
// may run at once, for the work that splits itself over threads only when
// they can run side by side.
#pragma once

namespace calvix {

// How many threads this process may run at once (the processors it may be
// scheduled on when first asked), at least 1.
unsigned usable_processors() noexcept;

}  // namespace calvix
