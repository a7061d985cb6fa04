// model/tests/color_test.cpp — Color equality and resolution, HSL tinting and
// hexadecimal colour text.
#include "model/styles/color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/styles/theme.h"

namespace calvix::model {
namespace {

// Puts red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so Rgb{0x46, 0xB1, 0xE1} becomes
// 0x46B1E1. Whole colours can then be compared with the literals in the tables and printed in
// hexadecimal.
std::uint32_t pack(Rgb c) {
    return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

TEST(ColorTest, EqualityComparesKindAndPayload) {
    EXPECT_TRUE(Color::automatic().eq(Color()));
    EXPECT_TRUE(Color::rgb(0x123456).eq(Color::rgb(0x123456)));
    EXPECT_FALSE(Color::rgb(0x123456).eq(Color::rgb(0x123457)));
    EXPECT_TRUE(Color::theme(4, 400).eq(Color::theme(4, 400)));
    // The second argument is the tint in thousandths; a single step of it makes a different
    // colour.
    EXPECT_FALSE(Color::theme(4, 400).eq(Color::theme(4, 399)));
    EXPECT_FALSE(Color::theme(4, 0).eq(Color::theme(5, 0)));
    // Kinds never compare equal across, even when they resolve alike.
    EXPECT_FALSE(Color::rgb(0).eq(Color::automatic()));
    EXPECT_FALSE(Color::rgb(0xFFFFFF).eq(Color::theme(0, 0)));
    EXPECT_FALSE(Color::theme(0, 0).eq(Color::automatic()));
}

TEST(ColorTest, ToRgbByKind) {
    const Theme theme = Theme::default_theme();
    // An automatic colour resolves to no value instead of black, so a caller has to handle the
    // empty optional.
    EXPECT_EQ(Color::automatic().to_rgb(theme), std::nullopt);
    EXPECT_EQ(Color::rgb(0x1F4E79).to_rgb(theme), (Rgb{0x1F, 0x4E, 0x79}));
    // The top eight bits of an Rgb payload are not part of the colour.
    EXPECT_EQ(Color::rgb(0xAB1F4E79).to_rgb(theme), (Rgb{0x1F, 0x4E, 0x79}));
    for (std::uint8_t i = 0; i < kThemeColorCount; ++i) {
        // With tint 0 the slot's colour comes out unchanged. The index is streamed as an int
        // because a std::uint8_t would print as a character.
        EXPECT_EQ(Color::theme(i, 0).to_rgb(theme), rgb_from_u32(theme.colors[i])) << int(i);
    }
}

// Valid slots are 0 to 11, so 12 is the first one outside the theme and 255 the largest the
// argument can hold. Both fall back to black, and the tint still applies: 500 lifts lightness 0 to
// 0 * 0.5 + 0.5 = 0.5, which is 127.5 of 255 and rounds to 0x80.
TEST(ColorTest, ThemeSlotBeyondTwelveIsTintedBlack) {
    const Theme theme = Theme::default_theme();
    EXPECT_EQ(Color::theme(12, 0).to_rgb(theme), (Rgb{0, 0, 0}));
    EXPECT_EQ(Color::theme(255, 0).to_rgb(theme), (Rgb{0, 0, 0}));
    EXPECT_EQ(Color::theme(12, 500).to_rgb(theme), (Rgb{0x80, 0x80, 0x80}));
    EXPECT_EQ(Color::theme(12, 1000).to_rgb(theme), (Rgb{255, 255, 255}));
}

TEST(ColorTest, ThemeColourUsesTheWorkbooksTheme) {
    Theme theme = Theme::default_theme();
    // Changing one slot of a local theme shows that the colours come from the theme passed in and
    // not from the default one.
    theme.colors[5] = 0x010203;
    EXPECT_EQ(Color::theme(5, 0).to_rgb(theme), (Rgb{1, 2, 3}));
    // Tint 400 on accent 1 is tint 0.4.
    EXPECT_EQ(pack(*Color::theme(4, 400).to_rgb(theme)), 0x46B1E1u);
}

TEST(ApplyTintTest, LightensAccentOneByItsLightness) {
    // Accent 1 has lightness 0.296; tint 0.4 makes it 0.296 * 0.6 + 0.4 = 0.578.
    const auto lightness = [](Rgb c) {
        // HSL lightness is the mean of the largest and smallest channel, scaled to 0..1, hence the
        // divisor 2 * 255 = 510. For 0x156082 that is (130 + 21) / 510 = 0.296.
        return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 510.0;
    };
    const Rgb accent = rgb_from_u32(0x156082);
    EXPECT_NEAR(lightness(accent), 0.296, 0.0005);
    // The tolerance is wider here because the result is rounded to whole channel values: 0x46B1E1
    // gives (225 + 70) / 510 = 0.5784.
    EXPECT_NEAR(lightness(apply_tint(accent, 0.4)), 0.578, 0.002);
}

// Expected values from an independent HSL implementation.
TEST(ApplyTintTest, Table) {
    struct Case {
        std::uint32_t color;
        int tint_thousandths;
        std::uint32_t expected;
    };
    // A negative tint scales the lightness by 1 + t, so 0x80 at -0.5 is 128 * 0.5 = 64, or 0x40. A
    // positive one also moves it towards white: 128 * 0.5 + 127.5 = 191.5, which rounds to 0xC0.
    const Case cases[] = {
        {0x156082, 400, 0x46B1E1},   {0x156082, -250, 0x104862}, {0xE97132, 600, 0xF6C6AD},
        {0xE97132, -500, 0x80350E},  {0x0E2841, 900, 0xDCEAF7},  {0x4EA72E, -100, 0x469629},
        {0x808080, 500, 0xC0C0C0},   {0x808080, -500, 0x404040}, {0xFF0000, 200, 0xFF3333},
        {0x123456, -1000, 0x000000}, {0x123456, 1000, 0xFFFFFF}, {0xA02B93, 333, 0xD45EC7},
        {0x000000, 500, 0x808080},   {0xFFFFFF, -150, 0xD9D9D9}, {0x96607D, -999, 0x000000},
    };
    for (const Case& c : cases) {
        // Dividing by 1000.0 keeps the fraction; an integer division would turn -250 into 0.
        EXPECT_EQ(pack(apply_tint(rgb_from_u32(c.color), c.tint_thousandths / 1000.0)), c.expected)
            << std::hex << c.color << " tint " << std::dec << c.tint_thousandths;
    }
}

TEST(ApplyTintTest, ZeroReturnsTheColourExactly) {
    for (std::uint32_t c : {0x000000u, 0x156082u, 0xFFFFFFu, 0x7F7F80u, 0x010203u}) {
        EXPECT_EQ(pack(apply_tint(rgb_from_u32(c), 0.0)), c);
        // Negative zero compares equal to 0.0 but carries a sign bit, so it must take the same
        // exact path.
        EXPECT_EQ(pack(apply_tint(rgb_from_u32(c), -0.0)), c);
    }
}

TEST(ApplyTintTest, FullTintsGiveBlackAndWhite) {
    for (std::uint32_t c : {0x000000u, 0x156082u, 0xFFFFFFu, 0xE97132u, 0x808080u}) {
        EXPECT_EQ(pack(apply_tint(rgb_from_u32(c), -1.0)), 0x000000u) << std::hex << c;
        EXPECT_EQ(pack(apply_tint(rgb_from_u32(c), 1.0)), 0xFFFFFFu) << std::hex << c;
    }
}

// A grey has equal largest and smallest channels, so its saturation is 0 and its hue is undefined.
// Equal channels in the result show that no colour cast comes from that case.
TEST(ApplyTintTest, GreyStaysGrey) {
    for (int v : {0, 1, 64, 127, 128, 200, 255}) {
        for (double t : {-0.75, -0.3, 0.1, 0.5, 0.9}) {
            Rgb out = apply_tint(Rgb{std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}, t);
            EXPECT_EQ(out.r, out.g) << v << " " << t;
            EXPECT_EQ(out.g, out.b) << v << " " << t;
        }
    }
}

// Unclamped, tint 2.5 would give 0.296 * -1.5 + 2.5 = 2.06 and tint -3 would give 0.296 * -2 =
// -0.59, both outside the range 0 to 1.
TEST(ApplyTintTest, TintsBeyondTheRangeClampTheLightness) {
    EXPECT_EQ(pack(apply_tint(rgb_from_u32(0x156082), 2.5)), 0xFFFFFFu);
    EXPECT_EQ(pack(apply_tint(rgb_from_u32(0x156082), -3.0)), 0x000000u);
}

TEST(ParseRgbHexTest, Table) {
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> expected;
    };
    // Outer white space goes first, then the leading "#" signs, and exactly six or eight
    // characters must remain, of which the last six are read. "0x1F4E" and "+1F4E7" have the right
    // length but are refused, as a prefix or sign is no hexadecimal digit.
    const Case cases[] = {
        {"#1F4E79", 0x1F4E79},
        {"1f4e79", 0x1F4E79},
        {"  ##1F4E79 ", 0x1F4E79},
        {"\t#1F4E79\r\n", 0x1F4E79},
        {"\u00A0#1F4E79\u3000", 0x1F4E79},
        {"FF1F4E79", 0x1F4E79},
        {"zz1F4E79", 0x1F4E79},  // the alpha pair is not examined
        {"#001F4E79", 0x1F4E79},
        {"000000", 0x000000},
        {"aBcDeF", 0xABCDEF},
        {"1F4E7", std::nullopt},
        {"#1F4E79F", std::nullopt},
        {"GG4E79", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"1F 4E79", std::nullopt},
        {"0x1F4E", std::nullopt},
        {"+1F4E7", std::nullopt},
        {"1F4E79#", std::nullopt},
        {"FF1F4E7G", std::nullopt},
        {"1F4E79FFFF", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_rgb_hex(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace calvix::model
