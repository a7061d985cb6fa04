// engine/files/cell_picture_limits.h — how large a picture placed inside a
// cell may be: its file, its sides, its pixels and the memory its decoding
// may take. The insert command checks a new picture against them and the
// grid decodes cell pictures within the same figures, so what was accepted
// is what is shown.
#pragma once

#include <cstdint>

#include "core/image_decode/image_decode.h"

namespace calvix::engine {

inline constexpr std::uint64_t kCellPictureMaxEncoded = 16ull << 20;  // the file
inline constexpr std::uint32_t kCellPictureMaxSide = 8192;
inline constexpr std::uint64_t kCellPictureMaxPixels = 16'000'000;
inline constexpr std::uint64_t kCellPictureMaxBytes = 64ull << 20;  // decoding memory
static_assert(kCellPictureMaxPixels * 4 <= kCellPictureMaxBytes,
              "one decoded picture fits the decoding memory");

inline constexpr DecodeLimits kCellPictureLimits{kCellPictureMaxSide, kCellPictureMaxPixels,
                                                 kCellPictureMaxBytes};

}  // namespace calvix::engine
