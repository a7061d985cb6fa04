// ui/control/tests/png_decode.h — a PNG decoded to RGBA for the tests that
// check screenshots pixel by pixel.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace calvix::ui::control::testing {

struct DecodedPng {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The share of pixels with exactly this colour.
    double share_of(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        std::size_t hits = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            hits += rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b;
        return rgba.empty() ? 0 : static_cast<double>(hits) / static_cast<double>(rgba.size() / 4);
    }
};

// Empty when the bytes are no PNG; `format_out` receives the stored format.
inline DecodedPng decode_png(const std::vector<std::uint8_t>& bytes,
                             png_uint_32* format_out = nullptr) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    DecodedPng out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    if (format_out) *format_out = image.format;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return {};
    out.width = image.width;
    out.height = image.height;
    return out;
}

}  // namespace calvix::ui::control::testing
