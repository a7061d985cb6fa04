// ostrel-libs/print/utf8_check.cpp — a strict UTF-8 check: no overlong
// forms, no surrogates, nothing above U+10FFFF. A bad sequence is as long
// as its valid prefix, at least one byte.
#include "ostrel-libs/print/utf8_check.h"

namespace ostrel::print {

std::optional<std::string> utf8_error(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t width = 0;
        unsigned char low = 0x80, high = 0xbf;  // the second byte's range
        if (c >= 0xc2 && c <= 0xdf) {
            width = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            width = 3;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            width = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        }
        auto invalid = [&](std::size_t length) {
            return "invalid utf-8 sequence of " + std::to_string(length) + " bytes from index " +
                   std::to_string(i);
        };
        if (width == 0) return invalid(1);
        for (std::size_t k = 1; k < width; ++k) {
            if (i + k >= n) return "incomplete utf-8 byte sequence from index " + std::to_string(i);
            const unsigned char b = s[i + k];
            const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xbf);
            if (!ok) return invalid(k);
        }
        i += width;
    }
    return std::nullopt;
}

}  // namespace ostrel::print
