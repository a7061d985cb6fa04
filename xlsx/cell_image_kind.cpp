// xlsx/cell_image_kind.cpp — PNG and JPEG headers, read with every length
// checked against the data.
#include "xlsx/cell_image_kind.h"

#include <cstdint>

namespace calvix::xlsx {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

std::uint32_t be16(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint32_t(std::uint8_t(b[at + 1]));
}

bool size_fits(std::uint64_t width, std::uint64_t height) {
    return width >= 1 && width <= kMaxCellImageSide && height >= 1 && height <= kMaxCellImageSide &&
           width * height <= kMaxCellImagePixels;
}

bool is_frame_marker(std::uint8_t m) {
    return (m >= 0xC0 && m <= 0xC3) || (m >= 0xC5 && m <= 0xC7) || (m >= 0xC9 && m <= 0xCB) ||
           (m >= 0xCD && m <= 0xCF);
}

// Width and height from the first frame header of a JPEG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> jpeg_size(std::string_view b) {
    std::size_t at = 2;
    while (true) {
        if (at >= b.size() || std::uint8_t(b[at]) != 0xFF) return std::nullopt;
        while (at < b.size() && std::uint8_t(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return std::nullopt;
        const std::uint8_t marker = std::uint8_t(b[at++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (at + 2 > b.size()) return std::nullopt;
        const std::uint32_t length = be16(b, at);
        if (length < 2 || at + length > b.size()) return std::nullopt;
        if (is_frame_marker(marker) && length >= 8)
            return std::pair{be16(b, at + 5), be16(b, at + 3)};
        at += length;
    }
}

}  // namespace

std::optional<ImageKind> sniff_cell_image(std::string_view b) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (b.size() > 32 && b.starts_with(kPng) && be32(b, 8) == 13 && b.substr(12, 4) == "IHDR") {
        if (!size_fits(be32(b, 16), be32(b, 20))) return std::nullopt;
        return ImageKind{"image/png", "png"};
    }
    if (b.size() >= 3 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) {
        const auto size = jpeg_size(b);
        if (!size || !size_fits(size->first, size->second)) return std::nullopt;
        return ImageKind{"image/jpeg", "jpeg"};
    }
    return std::nullopt;
}

}  // namespace calvix::xlsx
