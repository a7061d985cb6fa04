// engine/files/picture_size.cpp — PNG and JPEG header sizes.
#include "engine/files/picture_size.h"

namespace calvix::engine {

namespace {

std::uint32_t be16(std::string_view b, std::size_t at) noexcept {
    return (std::uint32_t{static_cast<unsigned char>(b[at])} << 8) |
           static_cast<unsigned char>(b[at + 1]);
}

std::uint32_t be32(std::string_view b, std::size_t at) noexcept {
    return (be16(b, at) << 16) | be16(b, at + 2);
}

bool start_of_frame(unsigned char marker) noexcept {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> image_pixel_size(
    std::string_view bytes) noexcept {
    if (bytes.starts_with("\x89PNG")) {
        if (bytes.size() < 24) return std::nullopt;
        return std::pair(be32(bytes, 16), be32(bytes, 20));
    }
    if (!bytes.starts_with("\xFF\xD8")) return std::nullopt;
    // Every step moves forward by at least one byte, so the walk ends.
    std::size_t pos = 2;
    while (bytes.size() - pos >= 10) {
        if (static_cast<unsigned char>(bytes[pos]) != 0xFF) {
            ++pos;
            continue;
        }
        const auto marker = static_cast<unsigned char>(bytes[pos + 1]);
        if (start_of_frame(marker)) return std::pair(be16(bytes, pos + 7), be16(bytes, pos + 5));
        pos += be16(bytes, pos + 2) + 2;
        if (pos >= bytes.size()) break;
    }
    return std::nullopt;
}

}  // namespace calvix::engine
