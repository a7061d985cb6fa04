// core/image_header.cpp — PNG and JPEG headers.
#include "core/image_header.h"

#include <algorithm>

namespace calvix {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t be32(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 |
           std::uint32_t(b[at + 2]) << 8 | std::uint32_t(b[at + 3]);
}

std::uint32_t be16(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) << 8 | std::uint32_t(b[at + 1]);
}

bool is_frame_marker(std::uint8_t m) {
    return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
           (m >= 0xCD && m <= 0xCF);
}

// Width and height from the first frame header of a JPEG. Markers are found
// as the decoder finds them: bytes between segments that are not 0xFF, and
// stuffed zeros (FF 00), are skipped and fill bytes swallowed, so that the
// sides given here are the sides the decoder reads.
std::optional<ImageHeader> jpeg_header(Bytes b) {
    std::size_t at = 2;
    while (true) {
        std::uint8_t marker = 0;
        while (marker == 0) {
            while (at < b.size() && b[at] != 0xFF) ++at;
            while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
            if (at >= b.size()) return std::nullopt;
            marker = b[at++];
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (at + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = be16(b, at);
        if (length < 2 || at + length > b.size()) return std::nullopt;
        if (is_frame_marker(marker) && length >= 8)
            return ImageHeader{ImageFormat::Jpeg, be16(b, at + 5), be16(b, at + 3)};
        at += length;
    }
}

}  // namespace

std::optional<ImageFormat> image_format(Bytes b) noexcept {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin())) return ImageFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ImageFormat::Jpeg;
    return std::nullopt;
}

std::optional<ImageHeader> read_image_header(Bytes b) noexcept {
    const std::optional<ImageFormat> format = image_format(b);
    if (!format) return std::nullopt;
    if (*format == ImageFormat::Jpeg) return jpeg_header(b);
    if (b.size() <= 32 || be32(b, 8) != 13 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' ||
        b[15] != 'R')
        return std::nullopt;
    return ImageHeader{ImageFormat::Png, be32(b, 16), be32(b, 20)};
}

std::optional<ImageHeader> read_image_header(std::string_view bytes) noexcept {
    return read_image_header(
        Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace calvix
