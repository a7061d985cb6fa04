// core/raw_inflate.cpp — whole-stream inflation through libdeflate.
#include "core/raw_inflate.h"

#include <libdeflate.h>

namespace calvix {

bool inflate_whole(std::string_view deflated, std::span<char> out) noexcept {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return false;
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        d, deflated.data(), deflated.size(), out.data(), out.size(), &produced);
    libdeflate_free_decompressor(d);
    // Because `produced` is passed, libdeflate reports success even for a short stream: 90 bytes
    // decoded into a 100-byte `out` is rejected only by the size comparison.
    return result == LIBDEFLATE_SUCCESS && produced == out.size();
}

}  // namespace calvix
