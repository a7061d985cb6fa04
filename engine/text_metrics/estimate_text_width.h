// engine/text_metrics/estimate_text_width.h — text width without a window
// system: a fixed table of character widths in ems.
//
// Used where no font system is at hand (the automatic row heights of every
// commit, column AutoFit without a measurer) and as the interface measurer's
// fallback. An estimate, not shaping: narrow and wide Latin letters, digits
// and punctuation get their own widths, everything from U+0080 on one em.
#pragma once

#include <array>
#include <string_view>

namespace calvix::engine {

// The width in ems of one character.
constexpr float estimate_em_width(char32_t c) noexcept {
    switch (c) {
        case ' ':
        case '-':
        case 'I':
        case 'f':
        case 'r':
        case 't':
            return 0.38f;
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
            return 0.28f;
        case 'M':
        case 'W':
        case 'm':
        case 'w':
            return 0.85f;
        default:
            break;
    }
    if (c >= 'A' && c <= 'Z') return 0.65f;
    if (c >= '0' && c <= '9') return 0.56f;
    if (c < 0x80) return 0.52f;
    return 1.0f;
}

// estimate_em_width of each ASCII character, by its byte.
inline constexpr std::array<float, 128> kAsciiEmWidths = [] {
    std::array<float, 128> widths{};
    for (char32_t c = 0; c < 128; ++c) widths[c] = estimate_em_width(c);
    return widths;
}();

// The width in pixels of characters whose widths in ems, added one after
// another from the first, come to `ems`, at `size` points (bold 7% wider).
inline float em_run_width(float ems, float size, bool bold) noexcept {
    const float factor = bold ? 1.07f : 1.0f;
    return size * ems * factor * 96.0f / 72.0f;
}

// The width in pixels of `text` at `size` points (bold 7% wider):
// em_run_width of the ems of its characters. Pure; the empty text gives 0.
float estimate_text_width(std::string_view text, float size, bool bold) noexcept;

}  // namespace calvix::engine
