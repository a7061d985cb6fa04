// engine/commit/elapsed_text.h — an elapsed time as the profiling lines write
// it: the largest unit in which it is at least one ("s", "ms", "µs", "ns"),
// with only the fractional digits needed ("1.5ms", "0ns").
#pragma once

#include <cstdint>
#include <string>

namespace calvix::engine {

std::string elapsed_text(std::uint64_t nanoseconds);

}  // namespace calvix::engine
