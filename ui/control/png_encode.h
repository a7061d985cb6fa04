// ui/control/png_encode.h — PNG encoding of RGBA screenshots, and writing the
// file so that a failure leaves whatever was at the path untouched.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/expected.h"

namespace calvix::ui::control {

// An 8-bit RGBA PNG of `width` × `height` pixels from `rgba` (four bytes per
// pixel, top row first; its size must be width × height × 4). Tuned for
// interface pictures: large flat areas, encoded inside a frame.
[[nodiscard]] calvix::Expected<std::vector<std::uint8_t>, std::string> encode_png_rgba(
    std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height);

// Writes `bytes` to a new file beside `path` and renames it over `path` once
// it is complete; on failure the temporary file is removed and an existing
// file at `path` stays as it was. The error is the system's text.
[[nodiscard]] calvix::Expected<void, std::string> write_file_replacing(
    const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace calvix::ui::control
