// formats/xlsx/tests/image_bytes.h — the smallest PNG and JPEG headers that name a
// width and a height, for tests of picture handling.
#pragma once

#include <cstdint>
#include <string>

namespace calvix::xlsx::testing {

inline std::string png(std::uint32_t width, std::uint32_t height) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    const auto be32 = [&b](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    be32(13);
    b += "IHDR";
    be32(width);
    be32(height);
    b += std::string(17, '\0');
    return b;
}

// SOI, an APP0 segment, fill bytes, then a baseline frame header.
inline std::string jpeg(std::uint16_t width, std::uint16_t height) {
    std::string b = "\xFF\xD8\xFF\xE0";
    b += std::string("\x00\x04\x00\x00", 4);
    b += "\xFF\xFF\xC0";
    b += std::string("\x00\x0B\x08", 3);
    b.push_back(static_cast<char>(height >> 8));
    b.push_back(static_cast<char>(height & 0xFF));
    b.push_back(static_cast<char>(width >> 8));
    b.push_back(static_cast<char>(width & 0xFF));
    b += std::string(4, '\0');
    return b;
}

}  // namespace calvix::xlsx::testing
