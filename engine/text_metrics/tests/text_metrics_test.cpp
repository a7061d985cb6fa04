// Estimated text widths and the standard PDF font widths.
#include <gtest/gtest.h>

#include "engine/text_metrics/estimate_text_width.h"
#include "engine/text_metrics/pdf_font_metrics.h"

namespace calvix::engine {
namespace {

TEST(EstimateTextWidth, EmTable) {
    struct Case {
        const char* text;
        float size;
        bool bold;
        float px;
    };
    const Case cases[] = {
        {"Total", 11, false, 34.4667f},
        {"Total", 11, true, 36.8793f},
        {"i", 11, false, 4.1067f},
        {" ", 11, false, 5.5733f},
        {"", 11, false, 0.0f},
        {"MW0", 12, false, 36.16f},
        {"\xC3\xA9\t", 10, false, 20.2667f},  // é one em, tab 0.52
    };
    for (const Case& c : cases)
        EXPECT_NEAR(estimate_text_width(c.text, c.size, c.bold), c.px, 1e-3) << c.text;
}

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
    for (const Case& c : cases)
        EXPECT_EQ(glyph_width(c.font, c.ch), c.width)
            << static_cast<int>(c.font) << " U+" << std::hex << static_cast<unsigned>(c.ch);
}

TEST(WinAnsi, BytesAndCjkNeed) {
    EXPECT_EQ(win_ansi_byte('A'), 'A');
    EXPECT_EQ(win_ansi_byte(U'ß'), 0xDF);
    EXPECT_EQ(win_ansi_byte(U'€'), 0x80);
    EXPECT_EQ(win_ansi_byte('\t'), ' ');
    EXPECT_EQ(win_ansi_byte(0x7F), '?');
    EXPECT_EQ(win_ansi_byte(U'中'), '?');
    EXPECT_TRUE(needs_cjk_font(U'中'));
    EXPECT_FALSE(needs_cjk_font('?'));
    EXPECT_FALSE(needs_cjk_font(0x85));
    EXPECT_FALSE(needs_cjk_font(U'€'));
}

TEST(PdfTextWidth, SumsHelveticaWidths) {
    EXPECT_FLOAT_EQ(pdf_text_width("", 10, false), 0.0f);
    EXPECT_FLOAT_EQ(pdf_text_width("Ai", 10, false), 10 * (667 + 222) / 1000.0f);
    EXPECT_FLOAT_EQ(pdf_text_width("Ai", 10, true), 10 * (722 + 278) / 1000.0f);
}

}  // namespace
}  // namespace calvix::engine
