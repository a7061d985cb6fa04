// pdf/tests/font_metrics_test.cpp — the standard fonts' widths, the
// WinAnsiEncoding bytes and the font families of sheet font names.
#include "pdf/font_metrics.h"

#include <gtest/gtest.h>

namespace calvix::pdf {
namespace {

// Widths are in thousandths of the font size. U+4E2D expects 1000 even in Courier, whose own
// glyphs are 600 wide, which agrees with the /DW 1000 that write_pdf gives the CJK font.
TEST(GlyphWidth, StandardFontsAndProxies) {
    using F = PdfStandardFont;
    struct Case {
        F font;
        char32_t ch;
        std::uint16_t width;
    };
    const Case cases[] = {
        {F::Helvetica, 'A', 667},
        {F::TimesRoman, 'A', 722},
        {F::TimesItalic, 'A', 722},
        {F::Courier, 'A', 600},
        {F::Helvetica, U'é', 556},
        {F::TimesRoman, U'©', 500},
        {F::Helvetica, U'—', 1000},
        {F::Courier, U'中', 1000},
        {F::Helvetica, 0x0001, 556},
        {F::Helvetica, '\'', 191},
        {F::Helvetica, '`', 333},
        {F::HelveticaBold, '!', 333},
        {F::HelveticaBoldOblique, 'i', 278},
        {F::TimesBold, '%', 1000},
        {F::TimesRoman, '~', 541},
        {F::Helvetica, '@', 1015},
        {F::Helvetica, U'中', 1000},
        {F::Helvetica, U'’', 191},
        {F::Courier, '?', 600},
        {F::TimesBold, 0x0080, 500},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch. The casts print the font as a
    // decimal index and the character as a hex code point, since std::hex comes after the font.
    for (const Case& c : cases)
        EXPECT_EQ(glyph_width(c.font, c.ch), c.width)
            << static_cast<int>(c.font) << " U+" << std::hex << static_cast<unsigned>(c.ch);
}

TEST(WinAnsi, BytesAndCjkNeed) {
    EXPECT_EQ(win_ansi_byte('A'), 'A');
    EXPECT_EQ(win_ansi_byte(U'ß'), 0xDF);
    // The euro sign is U+20AC but has byte 0x80 here, so the code point cannot simply be
    // truncated; pdf_literal_string then writes it as \200.
    EXPECT_EQ(win_ansi_byte(U'€'), 0x80);
    EXPECT_EQ(win_ansi_byte('\t'), ' ');
    EXPECT_EQ(win_ansi_byte(0x7F), '?');
    EXPECT_EQ(win_ansi_byte(U'中'), '?');
    EXPECT_TRUE(needs_cjk_font(U'中'));
    // A real question mark has to be told apart from a character that win_ansi_byte merely turns
    // into one, so the decision rests on the code point, not the byte.
    EXPECT_FALSE(needs_cjk_font('?'));
    EXPECT_FALSE(needs_cjk_font(0x85));
    EXPECT_FALSE(needs_cjk_font(U'€'));
}

TEST(PdfTextWidth, SumsHelveticaWidths) {
    EXPECT_FLOAT_EQ(pdf_text_width("", 10, false), 0.0f);
    // At size 10 this is 10 * 889 / 1000 = 8.89; the bold widths below add up to 1000 and give 10.
    EXPECT_FLOAT_EQ(pdf_text_width("Ai", 10, false), 10 * (667 + 222) / 1000.0f);
    EXPECT_FLOAT_EQ(pdf_text_width("Ai", 10, true), 10 * (722 + 278) / 1000.0f);
}

TEST(PdfFontFamily, SheetFontNames) {
    // Several names hold competing hints: "Sans Serif" must not count as a serif face, and "Sans
    // Mono" is still monospaced. An empty name falls back to Helvetica.
    const std::pair<const char*, PdfFontFamily> cases[] = {
        {"Calibri", PdfFontFamily::Helvetica},
        {"Arial", PdfFontFamily::Helvetica},
        {"Times New Roman", PdfFontFamily::Times},
        {"Cambria", PdfFontFamily::Times},
        {"Book Antiqua", PdfFontFamily::Times},
        {"Microsoft Sans Serif", PdfFontFamily::Helvetica},
        {"Courier New", PdfFontFamily::Courier},
        {"Consolas", PdfFontFamily::Courier},
        {"DejaVu Sans Mono", PdfFontFamily::Courier},
        {"Franklin Gothic Book", PdfFontFamily::Times},
        {"Source Code Pro", PdfFontFamily::Courier},
        {"", PdfFontFamily::Helvetica},
    };
    for (const auto& [name, family] : cases) EXPECT_EQ(pdf_font_family(name), family) << name;
    EXPECT_EQ(standard_font(PdfFontFamily::Times, true, true), PdfStandardFont::TimesBoldItalic);
}

}  // namespace
}  // namespace calvix::pdf
