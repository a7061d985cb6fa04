// formats/shared/xml/xml_utf8.cpp — strict and lossy UTF-8 for XML text.
#include "formats/shared/xml/xml_utf8.h"

#include "core/byte_search.h"
#include "core/unicode.h"

namespace calvix::xlsx {

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
    for (std::size_t i = ascii_run_end(text, 0); i < text.size(); i = ascii_run_end(text, i)) {
        const Utf8Char c = decode_utf8_at(text, i);
        if (!c.valid) return i;
        i += c.length;
    }
    return std::nullopt;
}

void append_lossy_utf8(std::string& out, std::string_view text) {
    std::size_t i = ascii_run_end(text, 0);
    if (i == text.size()) {
        out.append(text);
        return;
    }
    out.append(text.substr(0, i));
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            const std::size_t end = ascii_run_end(text, i);
            out.append(text.substr(i, end - i));
            i = end;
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
