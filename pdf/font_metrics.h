// pdf/font_metrics.h — the character widths of the twelve
// standard PDF fonts in WinAnsiEncoding, with which printed text is measured
// before it is drawn, and the byte each character takes in that encoding.
//
// The PDF writer embeds no fonts: text is drawn in Helvetica, Times or
// Courier (four faces each) and characters WinAnsiEncoding lacks in one CJK
// font that viewers supply. The widths of U+0020..U+007E are the published
// metrics of the standard fonts; oblique and italic faces take the upright
// widths; other characters borrow the width of an ASCII look-alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace calvix::pdf {

// The twelve standard fonts, numbered as the PDF writer numbers them:
// 4 × family (Helvetica, Times, Courier) + 2 × italic + bold.
enum class PdfStandardFont : std::uint8_t {
    Helvetica = 0,
    HelveticaBold = 1,
    HelveticaOblique = 2,
    HelveticaBoldOblique = 3,
    TimesRoman = 4,
    TimesBold = 5,
    TimesItalic = 6,
    TimesBoldItalic = 7,
    Courier = 8,
    CourierBold = 9,
    CourierOblique = 10,
    CourierBoldOblique = 11,
};

// The character's byte in WinAnsiEncoding (code page 1252); a tab becomes a
// space, and every character the encoding lacks "?".
std::uint8_t win_ansi_byte(char32_t ch) noexcept;

// True when the character is drawn with the CJK font: not a control
// character, not U+007F..U+009F, not "?", and missing from WinAnsiEncoding.
bool needs_cjk_font(char32_t ch) noexcept;

// The family a sheet font name prints in.
enum class PdfFontFamily : std::uint8_t { Helvetica = 0, Times = 1, Courier = 2 };
PdfFontFamily pdf_font_family(std::string_view name) noexcept;

// The standard font of a family and style.
constexpr PdfStandardFont standard_font(PdfFontFamily family, bool bold, bool italic) noexcept {
    return static_cast<PdfStandardFont>(4 * static_cast<int>(family) + 2 * italic + bold);
}

// The ASCII character whose width `ch` borrows, or none.
std::optional<char> width_proxy_char(char32_t ch) noexcept;

// The advance width of `ch` in thousandths of the font size.
std::uint16_t glyph_width(PdfStandardFont font, char32_t ch) noexcept;

// The width of `text` at `size` in Helvetica (Helvetica-Bold when bold), in
// the units of `size`: size × (sum of the glyph widths) / 1000.
float pdf_text_width(std::string_view text, float size, bool bold) noexcept;

}  // namespace calvix::pdf
