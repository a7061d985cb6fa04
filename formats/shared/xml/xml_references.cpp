// formats/shared/xml/xml_references.cpp — character and entity references, and
// attribute-value normalisation.
#include "formats/shared/xml/xml_references.h"

#include "core/unicode.h"
#include "formats/shared/xml/xml_utf8.h"

namespace calvix::xlsx {

namespace {

// The character of a character reference body ("#65", "#x41"), or none when
// the syntax or the value is not acceptable (U+0000, surrogates, beyond
// U+10FFFF).
std::optional<char32_t> char_reference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    std::string_view digits = body.substr(1);
    unsigned base = 10;
    // Only a lower-case 'x' selects base 16: "#X41" stays decimal and is refused at the 'X'. The
    // size check above guarantees that digits[0] exists.
    if (digits[0] == 'x') {
        base = 16;
        digits.remove_prefix(1);
    }
    // A bare "#x" passes the size check and ends here.
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9') {
            d = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            d = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            d = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * base + d;
        // Checked after each digit, so the next multiplication cannot wrap: 0x10FFFF * 16 + 15
        // still fits 32 bits, however long the body is.
        if (value > kMaxCodePoint) return std::nullopt;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

}  // namespace

std::optional<char32_t> expand_xml_reference(std::string_view body) {
    if (!body.empty() && body[0] == '#') return char_reference(body);
    if (body == "lt") return U'<';
    if (body == "gt") return U'>';
    if (body == "amp") return U'&';
    if (body == "quot") return U'"';
    if (body == "apos") return U'\'';
    return std::nullopt;
}

std::optional<std::string> normalise_xml_attribute(std::string_view raw) {
    if (raw.find_first_of("&\r\t\n") == std::string_view::npos) {
        std::string plain;
        append_lossy_utf8(plain, raw);
        return plain;
    }
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            const std::size_t semi = raw.find(';', i + 1);
            // The search runs to the next ';' at any distance, so "a & b; c" takes " b" as a body
            // and the whole value is refused.
            if (semi == std::string_view::npos) return std::nullopt;
            const auto ch = expand_xml_reference(raw.substr(i + 1, semi - i - 1));
            if (!ch) return std::nullopt;
            // The expanded character is not scanned again: "&amp;lt;" yields the text "&lt;", and
            // "&#10;" yields a real line feed where a literal one would become a space.
            append_utf8(out, *ch);
            i = semi;
        } else if (c == '\r') {
            out.push_back(' ');
            if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        } else if (c == '\t' || c == '\n') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    std::string checked;
    // The loop copies byte by byte without looking at sequences, so invalid UTF-8 is replaced
    // here, once, over the finished value.
    append_lossy_utf8(checked, out);
    return checked;
}

}  // namespace calvix::xlsx
