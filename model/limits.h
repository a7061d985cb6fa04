// model/limits.h — the workbook model's hard ceilings, each with its reason.
#pragma once

#include <cstdint>

namespace calvix::model {

// The most extra hashing rounds a stored protection password hash may ask
// for. A file names its own spin count, so without a ceiling one opened file
// could make a single password check run for hours; ten million rounds
// take a few seconds (SHA-256) to about ten (SHA-512).
inline constexpr std::uint32_t kMaxSpinCount = 10'000'000;

// The spin count of every password hash the program makes itself.
inline constexpr std::uint32_t kNewHashSpinCount = 100'000;
static_assert(kNewHashSpinCount <= kMaxSpinCount, "new hashes must verify");

}  // namespace calvix::model
