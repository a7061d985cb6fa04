// model/tests/theme_test.cpp — the default theme.
#include "model/styles/theme.h"

#include <gtest/gtest.h>

namespace calvix::model {
namespace {

TEST(ThemeTest, DefaultThemeColoursBySlot) {
    const Theme t = Theme::default_theme();
    // The table is read by slot index, and its twelve values all differ. With twelve slots, the
    // loop and the three named checks below can pass together only if Light1 is slot 0, Dark1 slot
    // 1 and FollowedHyperlink slot 11. A kThemeColorCount below twelve would not compile, as the
    // list would have too many initialisers.
    const std::uint32_t expected[kThemeColorCount] = {
        0xFFFFFF, 0x000000, 0xE8E8E8, 0x0E2841, 0x156082, 0xE97132,
        0x196B24, 0x0F9ED5, 0xA02B93, 0x4EA72E, 0x467886, 0x96607D,
    };
    for (std::size_t i = 0; i < kThemeColorCount; ++i) EXPECT_EQ(t.colors[i], expected[i]) << i;
    EXPECT_EQ(t.colors[static_cast<std::size_t>(ThemeSlot::Light1)], 0xFFFFFFu);
    EXPECT_EQ(t.colors[static_cast<std::size_t>(ThemeSlot::Dark1)], 0x000000u);
    EXPECT_EQ(t.colors[static_cast<std::size_t>(ThemeSlot::FollowedHyperlink)], 0x96607Du);
}

TEST(ThemeTest, DefaultThemeNameAndFonts) {
    const Theme t = Theme::default_theme();
    EXPECT_EQ(t.name, "Ostrel");
    EXPECT_EQ(t.major_font, "Calibri");
    EXPECT_EQ(t.minor_font, "Calibri");
    EXPECT_EQ(t.major_font_ea, "");
    EXPECT_EQ(t.minor_font_ea, "");
    EXPECT_EQ(t.major_font_cs, "");
    EXPECT_EQ(t.minor_font_cs, "");
    EXPECT_TRUE(t.major_font_scripts.empty());
    EXPECT_TRUE(t.minor_font_scripts.empty());
}

}  // namespace
}  // namespace calvix::model
