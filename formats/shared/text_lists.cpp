// formats/shared/text_lists.cpp — number lists, link segments, theme fonts and
// single-byte code pages.
#include "formats/shared/text_lists.h"

#include <array>

#include "core/unicode.h"
#include "formats/shared/xml/xml_text.h"

namespace calvix::xlsx {

namespace {

// Small conversions between text and numbers, link segments, theme XML and code-page bytes, none
// of which keeps state between calls. parse_u32 reads the digits for both public parsers, so a
// lone number and a piece of a list accept the same spellings. link_segments and
// theme_font_elements leave the escaping to helpers and assemble the results, while
// decode_single_byte maps bytes through the two tables and has append_utf8 encode them.
std::optional<std::uint32_t> parse_u32(std::string_view piece) {
    piece = trim_white_space(piece);
    // One plus sign goes, and only after the trimming, so "+7" gives 7 while "++7" and "+ 7" fail
    // the digit test below. A lone "+" becomes empty and is refused by the next check.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit keeps value within 32 bits before the next multiplication, so
        // the 64-bit sum cannot wrap however long the text is. "4294967296" fails at its last
        // digit.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Windows-1252 at 0x80..0x9F; the five unassigned positions keep the control
// character of the same number.
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Windows-1256 at 0x80..0xFF.
constexpr std::array<char16_t, 128> kWindows1256 = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039,
    0x0152, 0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
    0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633,
    0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
    0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
    0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2};

}  // namespace

std::optional<std::uint32_t> parse_u32_text(std::string_view text) {
    return parse_u32(text);
}

std::optional<std::vector<std::uint32_t>> parse_u32_list(std::string_view text, char separator) {
    std::vector<std::uint32_t> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        const auto value = parse_u32(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!value) return std::nullopt;
        out.push_back(*value);
        if (end == std::string_view::npos) return out;
        // At most text.size(), so the next substr cannot throw. A trailing separator leaves one
        // more empty piece: for "1,2," start becomes 4, the piece is empty and the whole list is
        // refused.
        start = end + 1;
    }
}

std::vector<std::pair<std::string, std::string>> link_segments(
    std::span<const std::string> segments) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(segments.size());
    for (const std::string& segment : segments) {
        // percent_encode keeps the same characters but the asterisk; its
        // output holds "%2A" only where an asterisk stood ("%" itself
        // becomes "%25").
        std::string encoded = percent_encode(segment);
        // Each replacement shortens the string by two, so the search goes on just past the new
        // asterisk: "a%2A%2A" becomes "a*%2A", then "a**".
        for (std::size_t at = encoded.find("%2A"); at != std::string::npos;
             at = encoded.find("%2A", at + 1))
            encoded.replace(at, 3, "*");
        out.emplace_back(segment, std::move(encoded));
    }
    return out;
}

std::string theme_font_elements(std::span<const std::pair<std::string, std::string>> fonts) {
    std::string out;
    for (const auto& [script, typeface] : fonts) {
        out += "<a:font script=\"";
        out += escape_xml_attr(script);
        out += "\" typeface=\"";
        out += escape_xml_attr(typeface);
        out += "\"/>";
    }
    return out;
}

std::string decode_single_byte(std::string_view bytes, bool arabic) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // A plain char may be signed; without the cast, bytes from 0x80 could turn negative and
        // miss the tables.
        const auto b = static_cast<unsigned char>(c);
        // The byte value is already the code point for ASCII and for Latin-1 from 0xA0, which is
        // why the Windows-1252 branch needs no else. Byte 0xC7 stays U+00C7 there, but gives
        // U+0627 from index 0x47 of the Arabic table.
        char32_t cp = b;
        if (b >= 0x80) {
            if (arabic) {
                cp = kWindows1256[b - 0x80];
            } else if (b < 0xA0) {
                cp = kWindows1252[b - 0x80];
            }
        }
        append_utf8(out, cp);
    }
    return out;
}

}  // namespace calvix::xlsx
