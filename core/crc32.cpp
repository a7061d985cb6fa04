// core/crc32.cpp — CRC-32 through libdeflate, which picks the fastest way the
// processor offers when first called.
#include "core/crc32.h"

#include <libdeflate.h>

namespace calvix {

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) noexcept {
    return libdeflate_crc32(crc, bytes.data(), bytes.size());
}

}  // namespace calvix
