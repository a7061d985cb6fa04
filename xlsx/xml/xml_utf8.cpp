// xlsx/xml/xml_utf8.cpp — strict and lossy UTF-8 for XML text.
#include "xlsx/xml/xml_utf8.h"

#include "core/unicode.h"

namespace calvix::xlsx {

namespace {

// Length of the run of ASCII bytes at the start of `text`.
std::size_t ascii_prefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

}  // namespace

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
    std::size_t i = ascii_prefix(text);
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, i);
        if (!c.valid) return i;
        i += c.length;
    }
    return std::nullopt;
}

void append_lossy_utf8(std::string& out, std::string_view text) {
    std::size_t i = ascii_prefix(text);
    if (i == text.size()) {
        out.append(text);
        return;
    }
    out.append(text.substr(0, i));
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(text[i++]);
            continue;
        }
        const Utf8Char c = decode_utf8_at(text, i);
        if (c.valid) {
            out.append(text.substr(i, c.length));
        } else {
            append_utf8(out, kReplacementChar);
        }
        i += c.length;
    }
}

}  // namespace calvix::xlsx
