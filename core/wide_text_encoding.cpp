// core/wide_text_encoding.cpp — byte-order marks and unmarked UTF-16.
#include "core/wide_text_encoding.h"

#include <algorithm>

#include "core/unicode.h"

namespace calvix {

namespace {

using namespace std::string_view_literals;

// Weighs the evidence in order: a byte-order mark first, then a UTF-32 reading of a leading
// sample, then a UTF-16 one, and no encoding when none fits. The caller gets the mark's length
// along with the encoding and has to skip those bytes itself, since decode_utf32_lossy decodes
// whatever it is given and would write a mark out as U+FEFF.
bool ascii_text_unit(unsigned unit) noexcept {
    return (unit >= 0x09 && unit <= 0x0D) || (unit >= 0x20 && unit <= 0x7E);
}

// Whether the sample reads as UTF-16 of one byte order.
bool plainly_utf16(std::string_view sample, bool little_endian) noexcept {
    const std::size_t units = sample.size() / 2;
    std::size_t ascii = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const auto a = static_cast<unsigned char>(sample[2 * i]);
        const auto b = static_cast<unsigned char>(sample[2 * i + 1]);
        // The same pair gives different units by order: bytes 41 00 are U+0041 in little-endian
        // and U+4100 in big-endian.
        const unsigned unit = little_endian ? (a | b << 8) : (b | a << 8);
        if (unit == 0) return false;
        if (ascii_text_unit(unit)) ++ascii;
    }
    // A strict majority: 2 ASCII units of 4 fail, 3 of 4 pass, and an empty sample fails.
    return units > 0 && 2 * ascii > units;
}

// Whether the sample reads as UTF-32 of one byte order: every unit a
// Unicode scalar value other than U+0000.
bool plainly_utf32(std::string_view sample, bool little_endian) noexcept {
    const std::size_t units = sample.size() / 4;
    std::size_t ascii = 0;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t unit = 0;
        for (std::size_t k = 0; k < 4; ++k)
            unit |= std::uint32_t{static_cast<unsigned char>(sample[4 * i + k])}
                    << (8 * (little_endian ? k : 3 - k));
        // One bad unit rejects the whole sample. This also rules out the wrong byte order: 41 00
        // 00 00 read as big-endian is 0x41000000, far above U+10FFFF.
        if (unit == 0 || unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) return false;
        if (ascii_text_unit(unit)) ++ascii;
    }
    return units > 0 && 2 * ascii > units;
}

}  // namespace

WideTextEncoding detect_wide_text_encoding(std::string_view bytes) noexcept {
    // The sv suffix keeps the NULs inside the literals. As a plain C string the big-endian mark
    // would end at its first byte, and an empty prefix matches every input.
    if (bytes.starts_with("\xFF\xFE\x00\x00"sv)) return {WideEncoding::Utf32Le, 4};
    if (bytes.starts_with("\x00\x00\xFE\xFF"sv)) return {WideEncoding::Utf32Be, 4};
    if (bytes.starts_with("\xFF\xFE"sv)) return {WideEncoding::Utf16Le, 2};
    if (bytes.starts_with("\xFE\xFF"sv)) return {WideEncoding::Utf16Be, 2};
    std::string_view sample = bytes.substr(0, std::min(bytes.size(), kWideTextSampleBytes));
    // Before UTF-16: the high halves of ASCII characters in UTF-32 are NUL
    // units, so no text passes both tests.
    if (bytes.size() % 4 == 0) {
        // The whole length decides whether UTF-32 is tried; a sample cut at 4096 bytes is itself a
        // multiple of four, so no unit is split.
        if (plainly_utf32(sample, true)) return {WideEncoding::Utf32Le, 0};
        if (plainly_utf32(sample, false)) return {WideEncoding::Utf32Be, 0};
    }
    // Clears the lowest bit of the length, so a sample of 7 bytes is judged by its first 6.
    sample = sample.substr(0, sample.size() & ~std::size_t{1});
    if (plainly_utf16(sample, true)) return {WideEncoding::Utf16Le, 0};
    if (plainly_utf16(sample, false)) return {WideEncoding::Utf16Be, 0};
    return {};
}

void decode_utf32_lossy(std::string_view bytes, bool little_endian, std::string& out) {
    out.reserve(out.size() + bytes.size() / 4);
    // Adding to the offset, rather than subtracting 4 from the size, keeps inputs shorter than a
    // unit from wrapping around. Ten bytes give two units.
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const auto b = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
            // Big-endian 00 01 F6 00: the byte 01 at k = 1 moves up 16 bits and F6 moves up 8,
            // giving U+1F600.
            v |= std::uint32_t{b} << (8 * (little_endian ? k : 3 - k));
        }
        const bool scalar = v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF);
        append_utf8(out, scalar ? static_cast<char32_t>(v) : U'\uFFFD');
    }
}

}  // namespace calvix
