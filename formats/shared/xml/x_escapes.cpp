// formats/shared/xml/x_escapes.cpp — decoding and encoding the _xHHHH_ escapes.
#include "formats/shared/xml/x_escapes.h"

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Takes both letter cases, so decoding reads _x000d_ as well as the upper-case digits
// encode_x_escapes writes; -1 marks any other character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of a whole escape at `pos`: underscore, x, four digits, underscore.
std::optional<std::uint16_t> escape_at(std::string_view text, std::size_t pos) {
    // The size test comes first and keeps the indexes up to pos + 6 in range. It also answers none
    // for a `pos` at or past the end, as when decode_x_escapes looks for a second escape after the
    // last one.
    if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_') {
        return std::nullopt;
    }
    return parse_x_escape_digits(text, pos);
}

}  // namespace

std::optional<std::uint16_t> parse_x_escape_digits(std::string_view text, std::size_t pos) {
    // Testing `pos` first keeps the unsigned subtraction from wrapping.
    if (pos > text.size() || text.size() - pos < 7) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = pos + 2; i < pos + 6; ++i) {
        const int d = hex_digit(text[i]);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(d);
    }
    // Four digits give at most 0xFFFF, so the cast loses nothing.
    return static_cast<std::uint16_t>(value);
}

std::string decode_x_escapes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '_') {
            if (const auto v = escape_at(text, i)) {
                if (*v < 0xD800 || *v > 0xDFFF) {
                    append_utf8(out, *v);
                    // Going on after the closing underscore leaves decoded output unread:
                    // _x005F_x0041_ gives an underscore, then x0041_ as plain text, so _x0041_ and
                    // not A.
                    i += 7;
                    continue;
                }
                if (*v <= 0xDBFF) {
                    const auto w = escape_at(text, i + 7);
                    if (w && *w >= 0xDC00 && *w <= 0xDFFF) {
                        // _xD83D__xDE00_ gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                        append_utf8(out, 0x10000 + ((*v - 0xD800u) << 10) + (*w - 0xDC00u));
                        i += 14;
                        continue;
                    }
                }
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string encode_x_escapes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const char32_t c = next_code_point(text, i);
        const bool needs_escape = (c < 0x20 && c != '\t' && c != '\n') ||
                                  (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
        if (needs_escape) {
            out += "_x";
            // The code points escaped here all fit in 16 bits, so four digits are enough: 0x1F
            // gives 001F.
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 15]);
            out.push_back('_');
        } else if (c == '_' && escape_at(text, start)) {
            // Only the underscore is replaced; the next turns copy the rest, so _x0041_ becomes
            // _x005F_x0041_.
            out += "_x005F_";
        } else if (c == kReplacementChar && i - start == 1) {
            // A U+FFFD really in the text takes three bytes, so the length of one tells the two
            // apart.
            append_utf8(out, kReplacementChar);  // an invalid byte
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

}  // namespace calvix::xlsx
