// mcp/limits.h — the control channel's limits, each with its reason. A peer
// decides what it sends, so whatever a reply repeats of it is bounded here.
// The nesting depth of a line is the one every JSON reader takes from
// core/limits.h.
#pragma once

#include <cstddef>

#include "core/limits.h"

namespace calvix::mcp {

// A syntax message quotes at most this many characters of what it read last:
// a line of megabytes must not come back as a reply of megabytes.
inline constexpr std::size_t kMaxErrorText = 240;

}  // namespace calvix::mcp
