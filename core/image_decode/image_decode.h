// core/image_decode/image_decode.h — PNG and JPEG pictures turned into 8-bit
// straight-alpha RGBA pixels, within limits checked from the header before
// any pixel is decoded, and an aspect-keeping area-averaging reduction.
//
// Hostile bytes give none, never a crash: every length is checked, the
// decoders' errors are caught, the decoders themselves carry the limits
// (libpng's user limits and chunk allocation cap, libjpeg's memory cap), and
// pixels are read row by row into a buffer sized from header figures that
// already passed the limits, so a small file that inflates to a huge picture
// stops before its memory is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/image_header.h"

namespace calvix {

struct DecodeLimits {
    std::uint32_t max_side = 0;    // width and height each at most this
    std::uint64_t max_pixels = 0;  // width × height at most this
    std::uint64_t max_memory = 0;  // decoder memory (pixels and work buffers) at most this
};

struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4, straight alpha
};

// True when the header's figures lie within the limits (sides from 1).
bool within_limits(const ImageHeader& header, const DecodeLimits& limits) noexcept;

// The image decoded to RGBA; none for an unknown format, figures over the
// limits or broken data.
std::optional<DecodedImage> decode_image(std::span<const std::uint8_t> bytes,
                                         const DecodeLimits& limits);

// The image reduced to fit inside box × box, keeping its aspect (each side
// rounded, at least 1), each output pixel the average of the source area it
// covers. An image already inside the box is returned unchanged.
DecodedImage downscale_to_fit(DecodedImage image, std::uint32_t box);

}  // namespace calvix
