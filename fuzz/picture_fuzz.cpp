// fuzz/picture_fuzz.cpp — the picture decoder over arbitrary bytes: decoding
// under the limits of a picture in a cell either fails or gives pixels whose
// count matches the sides, the sides agree with the header and stay within
// the limits, and the reduction keeps its box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/image_decode/image_decode.h"
#include "core/image_header.h"
#include "engine/files/cell_picture_limits.h"
#include "fuzz/settled_input.h"

using namespace calvix;
using namespace calvix::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    const std::span<const std::uint8_t> bytes(data, size);
    // Small limits keep each run quick; the checks are the same at any size.
    constexpr DecodeLimits kSmall{512, 65'536, 4ull << 20};
    for (const DecodeLimits& limits : {kSmall, kCellPictureLimits}) {
        const auto image = decode_image(bytes, limits);
        if (!image) continue;
        const auto header = read_image_header(bytes);
        if (!header || header->width != image->width || header->height != image->height)
            std::abort();
        if (!within_limits(*header, limits)) std::abort();
        if (image->rgba.size() != std::size_t(image->width) * image->height * 4) std::abort();
        if (image->width * std::uint64_t(image->height) <= 65'536) {
            const DecodedImage small = downscale_to_fit(*image, 16);
            if (small.width > 16 && image->width > 16) std::abort();
            if (small.rgba.size() != std::size_t(small.width) * small.height * 4) std::abort();
        }
        break;
    }
    return 0;
}
