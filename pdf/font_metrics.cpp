// pdf/font_metrics.cpp — width tables, WinAnsiEncoding and font families.
#include "pdf/font_metrics.h"

#include <array>
#include <string>

#include "core/unicode.h"

namespace calvix::pdf {

namespace {

// Advance widths of U+0020..U+007E in WinAnsiEncoding (quotesingle at 0x27,
// grave at 0x60), thousandths of the font size, from the standard metrics.
using WidthTable = std::array<std::uint16_t, 95>;

// Helvetica.
constexpr WidthTable kHelvetica = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584,
};

// Helvetica-Bold.
constexpr WidthTable kHelveticaBold = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,
};

// Times-Roman.
constexpr WidthTable kTimesRoman = {
    250, 333, 408, 500, 500, 833, 778, 180, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
    556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
    722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
    278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541,
};

// Times-Bold.
constexpr WidthTable kTimesBold = {
    250, 333, 555, 500, 500, 1000, 833, 278, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500,  500,
    500, 500, 500, 500, 500, 500,  500, 333, 333, 570, 570, 570, 500, 930, 722, 667, 722, 722,  667,
    611, 778, 778, 389, 500, 778,  667, 944, 722, 778, 611, 778, 722, 556, 667, 722, 722, 1000, 722,
    722, 667, 333, 278, 333, 581,  500, 333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333,  556,
    278, 833, 556, 500, 556, 556,  444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394,  520,
};

// The 27 characters code page 1252 places in 0x80..0x9F.
struct HighByte {
    // Unicode code point, the key of the linear search in win_ansi_byte.
    char32_t ch;
    // Byte written to the PDF string; it lies in 0x80..0x9F and never equals "?", so a hit cannot
    // be mistaken for a miss.
    std::uint8_t byte;
};
// The bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry, so no character is ever encoded as one
// of them.
constexpr HighByte kHighBytes[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// Proxies of U+00A0..U+00FF by offset; 0 for none.
constexpr char kLatin1Proxy[96] = {
    ' ', '!', '0', '0', '0', '0', '|', 0,   0,   0,   '*', '<', 0,   0,   0,   0,    // A0
    '*', 0,   '*', '*', 0,   0,   0,   '.', 0,   '*', '*', '<', 0,   0,   0,   '?',  // B0
    'A', 'A', 'A', 'A', 'A', 'A', 'W', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0
    'D', 'N', 'O', 'O', 'O', 'O', 'O', '+', 'O', 'U', 'U', 'U', 'U', 'Y', 'P', 'b',  // D0
    'a', 'a', 'a', 'a', 'a', 'a', 'm', 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // E0
    'o', 'n', 'o', 'o', 'o', 'o', 'o', '+', 'o', 'u', 'u', 'u', 'u', 'y', 'p', 'y',  // F0
};

// Masking with 5 drops the italic bit, so slanted faces share the upright table: TimesBoldItalic
// is 7, and 7 & 5 = 5 selects Times-Bold. Courier must not get here: 8 & 5 = 0 would pick
// Helvetica, which is why glyph_width answers for indices from 8 up before it calls this.
const WidthTable& table_of(PdfStandardFont font) noexcept {
    switch (static_cast<unsigned>(font) & 5u) {  // family bit 2, bold bit 0
        case 1:
            return kHelveticaBold;
        case 4:
            return kTimesRoman;
        case 5:
            return kTimesBold;
        default:
            return kHelvetica;
    }
}

bool is_control(char32_t ch) noexcept {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

}  // namespace

// The result "?" is ambiguous: it stands for a real question mark as well as for a character the
// encoding lacks. Callers that need to tell them apart compare `ch` with "?" themselves.
std::uint8_t win_ansi_byte(char32_t ch) noexcept {
    // In these two ranges the code point and the byte are the same number. U+0080..U+009F is left
    // out because the encoding uses those bytes for other characters.
    if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<std::uint8_t>(ch);
    // Tab is the only control character with a replacement of its own; the others run through the
    // table without a match and become "?".
    if (ch == '\t') return 0x20;
    for (const HighByte& h : kHighBytes)
        if (h.ch == ch) return h.byte;
    return '?';
}

// Reads the "?" from win_ansi_byte as "missing", so a real "?" and the control characters have to
// be excluded first. U+4E2D gives "?" and is true; U+20AC gives 0x80 and is false.
bool needs_cjk_font(char32_t ch) noexcept {
    return !is_control(ch) && ch != '?' && win_ansi_byte(ch) == '?';
}

// ASCII characters also yield none, so callers look those up in the width table directly.
std::optional<char> width_proxy_char(char32_t ch) noexcept {
    if (ch >= 0xA0 && ch <= 0xFF) {
        // U+00E9 has offset 0x49, which holds 'e'. A zero entry means that no look-alike was
        // chosen, and the caller falls back to a default width.
        const char p = kLatin1Proxy[ch - 0xA0];
        if (p != 0) return p;
        return std::nullopt;
    }
    switch (ch) {
        case 0x2013:
        case 0x20AC:
            return '0';
        case 0x2039:
        case 0x203A:
            return '<';
        case 0x2022:
            return '.';
        case 0x0152:
            return 'W';
        case 0x0153:
            return 'm';
        case 0x0178:
            return 'Y';
        case 0x0160:
            return 'S';
        case 0x0161:
            return 's';
        case 0x017D:
            return 'Z';
        case 0x017E:
            return 'z';
        case 0x2018:
        case 0x2019:
        case 0x201A:
            return '\'';
        case 0x201C:
        case 0x201D:
        case 0x201E:
            return '"';
        // U+2014, U+2026, U+2030 and U+2122 end here too, but glyph_width gives them a fixed width
        // before it asks for a proxy.
        default:
            return std::nullopt;
    }
}

// The order of the tests matters: fixed-pitch fonts, ASCII from the table, CJK, full-width marks,
// look-alikes, then a default. The result is never zero for any character.
std::uint16_t glyph_width(PdfStandardFont font, char32_t ch) noexcept {
    const auto index = static_cast<unsigned>(font);
    if (index >= 8) {
        // Without this test, control characters and "?" would look missing from the encoding on
        // the next line and be measured as CJK, 1000 instead of 600.
        if (is_control(ch) || ch == '?') return 600;
        return win_ansi_byte(ch) == '?' ? 1000 : 600;
    }
    const WidthTable& table = table_of(font);
    // The range check keeps the index within 0..94, the bounds of the 95-entry table.
    if (ch >= 0x20 && ch <= 0x7E) return table[ch - 0x20];
    if (needs_cjk_font(ch)) return 1000;
    if (ch == 0x2014 || ch == 0x2026 || ch == 0x2030 || ch == 0x2122) return 1000;
    // Proxies are printable ASCII, so the index stays inside the table. In Helvetica U+00E9
    // borrows 'e', entry 69, and gets 556.
    if (const auto proxy = width_proxy_char(ch))
        return table[static_cast<unsigned char>(*proxy) - 0x20];
    // Reached by characters that have neither a table entry nor a proxy, such as U+2020 or a
    // control character: 556 for the Helvetica faces (0..3), 500 for the Times faces (4..7).
    return index < 4 ? 556 : 500;
}

// Matches words anywhere in the name, ignoring ASCII case; the first list that matches wins, and
// an unknown or empty name gives Helvetica.
PdfFontFamily pdf_font_family(std::string_view name) noexcept {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    // Tested before the serif words, so a name with both "mono" and "serif" prints in Courier.
    for (const std::string_view word : {"courier", "consolas", "mono", "menlo", "lucida console",
                                        "cousine", "code", "typewriter"})
        if (has(word)) return PdfFontFamily::Courier;
    for (const std::string_view word : {"times", "cambria", "georgia", "garamond", "serif", "book",
                                        "palatino", "baskerville", "tinos", "caladea"})
        if (has(word)) return has("sans") ? PdfFontFamily::Helvetica : PdfFontFamily::Times;
    return PdfFontFamily::Helvetica;
}

float pdf_text_width(std::string_view text, float size, bool bold) noexcept {
    const PdfStandardFont font = bold ? PdfStandardFont::HelveticaBold : PdfStandardFont::Helvetica;
    // Widths are added as integers, so long texts gather no rounding error before the one
    // conversion to float. "AB" at size 10 in Helvetica: 667 + 667 = 1334, giving 13.34.
    std::uint64_t sum = 0;
    // The loop header has no increment because next_code_point moves `i` past each character it
    // decodes.
    for (std::size_t i = 0; i < text.size();) sum += glyph_width(font, next_code_point(text, i));
    return size * static_cast<float>(sum) / 1000.0f;
}

}  // namespace calvix::pdf
