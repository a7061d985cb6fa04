// formats/shared/zip_format.h — the fixed numbers of the zip container that both the
// package reader and the package writer use.
#pragma once

#include <cstdint>

namespace calvix::xlsx::zip {

inline constexpr std::uint32_t kLocalSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralSignature = 0x02014b50;
inline constexpr std::uint32_t kEndSignature = 0x06054b50;
inline constexpr std::uint32_t kEnd64Signature = 0x06064b50;
inline constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
inline constexpr std::uint16_t kMethodDeflate = 8;
inline constexpr std::uint16_t kZip64ExtraId = 0x0001;

}  // namespace calvix::xlsx::zip
