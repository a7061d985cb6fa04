// engine/text_metrics/estimate_text_width.h — text width without a window
// system: a fixed table of character widths in ems.
//
// Used where no font system is at hand (the automatic row heights of every
// commit, column AutoFit without a measurer) and as the interface measurer's
// fallback. An estimate, not shaping: narrow and wide Latin letters, digits
// and punctuation get their own widths, everything from U+0080 on one em.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace calvix::engine {

// The width of one character in hundredths of an em. Widths are whole
// hundredths so that the width of a run of characters is an exact sum,
// the same in whatever order, or however many at a time, it is added up.
constexpr std::uint32_t estimate_em_hundredths(char32_t c) noexcept {
    switch (c) {
        case ' ':
        case '-':
        case 'I':
        case 'f':
        case 'r':
        case 't':
            return 38;
        case '!':
        case '\'':
        case ',':
        case '.':
        case ':':
        case ';':
        case 'i':
        case 'j':
        case 'l':
        case '|':
            return 28;
        case 'M':
        case 'W':
        case 'm':
        case 'w':
            return 85;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z') return 65;
    if (c >= '0' && c <= '9') return 56;
    if (c < 0x80) return 52;
    return 100;
}

// estimate_em_hundredths of each ASCII character, by its byte.
inline constexpr std::array<std::uint8_t, 128> kAsciiEmHundredths = [] {
    std::array<std::uint8_t, 128> widths{};
    for (char32_t c = 0; c < 128; ++c)
        widths[c] = static_cast<std::uint8_t>(estimate_em_hundredths(c));
    return widths;
}();

// The width in pixels of characters whose widths come to `hundredths`
// hundredths of an em, at `size` points (bold 7% wider).
inline float em_run_width(std::uint64_t hundredths, float size, bool bold) noexcept {
    const float factor = bold ? 1.07f : 1.0f;
    const float ems = static_cast<float>(hundredths) / 100.0f;
    return size * ems * factor * 96.0f / 72.0f;
}

// The width in pixels of `text` at `size` points (bold 7% wider):
// em_run_width of its characters' hundredths. Pure; the empty text gives 0.
float estimate_text_width(std::string_view text, float size, bool bold) noexcept;

}  // namespace calvix::engine
