// formats/shared/xml/xml_text.cpp — XML text and number writing.
#include "formats/shared/xml/xml_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/unicode.h"
#include "formats/shared/utf16_text.h"
#include "formats/shared/xml/x_escapes.h"

namespace calvix::xlsx {

namespace {

// Characters XML 1.0 does not allow at all.
bool xml_forbidden(char32_t c) {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF;
}

// True when the text needs no per-character work: tab, line feed and
// printable ASCII other than the characters the escaping replaces.
bool plain_ascii(std::string_view text, bool attribute) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Literal tabs and line feeds in an attribute would be read back as spaces, so there they
        // need the slow path that writes references. A carriage return fails the range check below
        // in both modes.
        if (c == '\t' || c == '\n') {
            if (attribute) return false;
            continue;
        }
        if (u < 0x20 || u >= 0x7F || c == '&' || c == '<' || c == '>') return false;
        if (attribute && c == '"') return false;
    }
    return true;
}

// Text that needs no change is copied whole; otherwise the text is decoded one code point at a
// time. Each `continue` inside the switch moves on to the next code point, so the copying below
// the switch sees only characters that have no replacement of their own.
std::string escape(std::string_view text, bool attribute) {
    if (plain_ascii(text, attribute)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        // This call moves i past the code point, so start to i spans its source bytes.
        const char32_t c = next_code_point(text, i);
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '\r':
                out += "&#13;";
                continue;
            case '"':
                out += attribute ? "&quot;" : "\"";
                continue;
            case '\t':
                out += attribute ? "&#9;" : "\t";
                continue;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                continue;
            default:
                break;
        }
        if (xml_forbidden(c)) continue;
        // A genuine U+FFFD in the input takes three bytes and is copied like any other character;
        // a length of one marks a byte that did not decode.
        if (c == kReplacementChar && i - start == 1) {
            append_utf8(out, kReplacementChar);  // an invalid byte
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

}  // namespace

std::string escape_xml_text(std::string_view text) {
    return escape(text, false);
}
std::string escape_xml_attr(std::string_view text) {
    return escape(text, true);
}

std::string format_xml_number(double x) {
    if (!std::isfinite(x)) return "0";
    // Whole values below 1e15 are exact in a double and fit 64 bits, so the cast loses nothing.
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        if (x == 0) return "0";
        return std::to_string(static_cast<std::int64_t>(x));
    }
    // The shortest round-trip digits, then laid out by our own rule.
    char buf[64];
    // Gives one digit before the point and a signed exponent: 1234.5 becomes "1.2345e+03". The
    // code below splits that into the digits "12345" and the exponent 3.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e_at = sci.find('e');
    std::string_view mantissa = sci.substr(0, e_at);
    // The copy supplies the terminating null that atoi needs; atoi also accepts the plus sign and
    // the leading zero.
    const int exponent = std::atoi(std::string(sci.substr(e_at + 1)).c_str());
    std::string out;
    if (!mantissa.empty() && mantissa[0] == '-') {
        out.push_back('-');
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') digits.push_back(c);
    }
    const double magnitude = std::fabs(x);
    if (magnitude >= 1e-4 && magnitude < 1e16) {
        if (exponent >= 0) {
            const auto int_len = static_cast<std::size_t>(exponent) + 1;
            // Smaller whole numbers have already returned, so this pads values from 1e15 up: 1e15
            // has the single digit "1" and int_len 16, giving "1000000000000000.0". With digits
            // left over, 1234.5 is split after int_len 4.
            if (digits.size() <= int_len) {
                out += digits;
                out.append(int_len - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, int_len);
                out.push_back('.');
                out += digits.substr(int_len);
            }
        } else {
            out += "0.";
            // For 0.00123 the digits are "123" and the exponent is -3, so two zeros go between the
            // point and the digits.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    // Outside the positional range 1e16 becomes "1E16" and 1.5e-7 becomes "1.5E-7"; to_string
    // writes neither a plus sign nor a leading zero.
    out.push_back(digits[0]);
    if (digits.size() > 1) {
        out.push_back('.');
        out += digits.substr(1);
    }
    out.push_back('E');
    out += std::to_string(exponent);
    return out;
}

std::string text_element_xml(std::string_view text) {
    // The order matters: XML escaping drops forbidden control characters, so they must already
    // have been turned into _xHHHH_ escapes.
    const std::string body = escape_xml_text(encode_x_escapes(text));
    const auto edge = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    // Judged on the text before escaping: white space at either end counts, and so does a line
    // feed anywhere, but a tab between other characters does not.
    const bool preserve = !text.empty() && (edge(text.front()) || edge(text.back()) ||
                                            text.find('\n') != std::string_view::npos);
    return (preserve ? "<t xml:space=\"preserve\">" : "<t>") + body + "</t>";
}

std::string string_item_xml(std::string_view text, const model::PhoneticString* phonetic) {
    std::string out = text_element_xml(text);
    if (!phonetic) return out;
    const std::uint32_t length = utf16_length(text);
    for (const model::PhoneticRun& run : phonetic->runs) {
        // Run bounds are clamped to the UTF-16 length of the base text. For a text of length 3, a
        // run 2 to 5 is written as 2 to 3, while a run 3 to 5 becomes empty and is dropped.
        const std::uint32_t start = std::min(run.start, length);
        const std::uint32_t end = std::min(run.end, length);
        if (start >= end || run.text.empty()) continue;
        out += "<rPh sb=\"";
        push_decimal(out, start);
        out += "\" eb=\"";
        push_decimal(out, end);
        out += "\">";
        out += text_element_xml(run.text);
        out += "</rPh>";
    }
    if (const auto& props = phonetic->props) {
        static constexpr std::string_view kKinds[] = {"Hiragana", "noConversion",
                                                      "halfwidthKatakana", "fullwidthKatakana"};
        static constexpr std::string_view kAlignments[] = {"left", "center", "noControl",
                                                           "distributed"};
        // An absent or unlisted value leaves its attribute out; the phoneticPr element itself is
        // still written with its fontId.
        const auto listed = [](const std::optional<std::string>& v, const auto& allowed) {
            if (!v) return false;
            for (std::string_view a : allowed) {
                if (*v == a) return true;
            }
            return false;
        };
        out += "<phoneticPr fontId=\"";
        push_decimal(out, props->font_id);
        out += '"';
        if (listed(props->kind, kKinds)) out += " type=\"" + escape_xml_attr(*props->kind) + '"';
        if (listed(props->alignment, kAlignments)) {
            out += " alignment=\"" + escape_xml_attr(*props->alignment) + '"';
        }
        out += "/>";
    }
    return out;
}

void push_cell_ref(std::string& out, std::uint32_t row, std::uint32_t col) {
    char letters[8];
    int n = 0;
    // Widened before adding one, so the largest column cannot wrap to zero. Any 32-bit column
    // needs at most seven letters, which fits the buffer.
    std::uint64_t c = std::uint64_t{col} + 1;
    while (c > 0) {
        // Letters have no zero digit, hence the decrement before each division. Column 27 starts
        // as 28: 27 % 26 gives 'B', then 1 gives 'A'. The letters come out last first and are
        // reversed below to "AB".
        --c;
        letters[n++] = static_cast<char>('A' + c % 26);
        c /= 26;
    }
    while (n > 0) out.push_back(letters[--n]);
    push_decimal(out, std::uint64_t{row} + 1);
}

void push_decimal(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its
    // result is not checked.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void push_hex_digits(std::string& out, std::uint64_t value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Goes from the highest digit down: 0x1A with 4 digits uses shifts 12, 8, 4 and 0 and gives
    // "001A". `digits` must not exceed 16, since a shift of 64 or more is undefined; zero appends
    // nothing.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
}

void push_signed_decimal(std::string& out, std::int64_t value) {
    if (value < 0) {
        out += '-';
        // Negating the minimum directly would overflow. Adding one first gives
        // 9223372036854775807, and the one is restored in unsigned arithmetic.
        push_decimal(out, static_cast<std::uint64_t>(-(value + 1)) + 1);
    } else {
        push_decimal(out, static_cast<std::uint64_t>(value));
    }
}

std::string percent_encode(std::string_view text) {
    static constexpr std::string_view kKept = "!$&'()+,-.;=@_~";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, which keeps multi-byte UTF-8 sequences whole. The
        // percent sign is not kept, so text that is already encoded is encoded again: "%20"
        // becomes "%2520".
        const bool keep = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || kKept.find(c) != std::string_view::npos;
        if (keep) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

}  // namespace calvix::xlsx
