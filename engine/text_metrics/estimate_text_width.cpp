// engine/text_metrics/estimate_text_width.cpp — the em-width table.
#include "engine/text_metrics/estimate_text_width.h"

#include "core/unicode.h"

namespace calvix::engine {

namespace {

float em_width(char32_t c) noexcept {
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

}  // namespace

float estimate_text_width(std::string_view text, float size, bool bold) noexcept {
    float ems = 0.0f;
    for (std::size_t i = 0; i < text.size();) ems += em_width(next_code_point(text, i));
    const float factor = bold ? 1.07f : 1.0f;
    return size * ems * factor * 96.0f / 72.0f;
}

}  // namespace calvix::engine
