// core/image_header.h — the format and size of a PNG or JPEG picture, read
// from its own header (never from a file name or a declared type), with
// every length checked against the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace calvix {

enum class ImageFormat : std::uint8_t { Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format by the leading bytes alone (PNG: 89 50 4E 47 0D 0A 1A 0A;
// JPEG: FF D8 FF); none for any other.
std::optional<ImageFormat> image_format(std::span<const std::uint8_t> bytes) noexcept;

// Format and size: a PNG's IHDR, a JPEG's first frame header; none when the
// format is unknown or the header is missing or cut short.
std::optional<ImageHeader> read_image_header(std::span<const std::uint8_t> bytes) noexcept;
std::optional<ImageHeader> read_image_header(std::string_view bytes) noexcept;

}  // namespace calvix
