// core/wide_text_encoding.h — telling UTF-16 and UTF-32 text from its bytes:
// by a byte-order mark, or, for text written without one, by the NUL bytes
// that ASCII characters leave in their units.
//
// Shared by the format sniffer and delimited-text import, so a file the
// sniffer calls text is decoded the way it was judged. Pure and cheap: at
// most the first 4,096 bytes are looked at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace calvix {

enum class WideEncoding : std::uint8_t { None, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct WideTextEncoding {
    WideEncoding encoding = WideEncoding::None;
    // The byte-order mark's length: 0, 2 or 4.
    std::size_t mark_bytes = 0;
};

// The bytes one unmarked UTF-16 test looks at.
inline constexpr std::size_t kWideTextSampleBytes = 4096;

// UTF-32 when the bytes begin FF FE 00 00 or 00 00 FE FF (before the UTF-16
// marks FF FE and FE FF, which the first is also read as); else, without a
// mark, UTF-32 of either order when the length is a multiple of four and,
// in the first 4,096 bytes, every unit is a Unicode scalar value other than
// U+0000 and more than half of the units are ASCII text (U+0009 to U+000D,
// U+0020 to U+007E); else UTF-16 of either order when, in those bytes (an
// even number), no unit is U+0000 and more than half of the units are ASCII
// text. Binary files seldom pass: their small numbers leave NULs in both
// halves of a unit, and their units are mostly no printable characters.
WideTextEncoding detect_wide_text_encoding(std::string_view bytes) noexcept;

// Appends the UTF-32 text of `bytes` (four bytes a character, little-endian
// when `little_endian`) to `out` as UTF-8. A value that is no Unicode scalar
// value (a surrogate, or above U+10FFFF) gives U+FFFD; trailing bytes short
// of a unit are ignored.
void decode_utf32_lossy(std::string_view bytes, bool little_endian, std::string& out);

}  // namespace calvix
