// core/crc32.h — crc32: the CRC-32 of zip entries and PNG chunks (the
// reflected polynomial 0xEDB88320), computed with the processor's carry-less
// multiply where it has one, several times as fast as a table per byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace calvix {

// The CRC-32 of `bytes` continued from `crc`, the CRC of the bytes before
// them (0 for none): crc32(crc32(0, a), b) == crc32(0, a + b).
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) noexcept;

}  // namespace calvix
