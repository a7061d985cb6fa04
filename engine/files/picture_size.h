// engine/files/picture_size.h — the pixel size a PNG or JPEG declares, read
// from its header without decoding the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace calvix::engine {

// (width, height) for PNG data (the IHDR fields) or JPEG data (the first
// start-of-frame marker); nothing for anything else or data cut short.
std::optional<std::pair<std::uint32_t, std::uint32_t>> image_pixel_size(
    std::string_view bytes) noexcept;

}  // namespace calvix::engine
