// The palette follows the theme in force.
#include "ui/theme/palette.h"

#include <gtest/gtest.h>

#include "ui/toolkit/context.h"

namespace calvix::ui::theme {
namespace {

using toolkit::Theme;
using toolkit::ThemePreference;

TEST(Palette, FollowsTheThemeInForce) {
    toolkit::Context context;
    context.set_theme_preference(ThemePreference::System);
    context.set_system_theme(Theme::Dark);
    Palette p = palette(context);
    EXPECT_TRUE(p.dark);
    EXPECT_EQ(p.background, (Color{0x29, 0x29, 0x29, 255}));

    context.set_theme_preference(ThemePreference::Light);
    p = palette(context);
    EXPECT_FALSE(p.dark);
    EXPECT_EQ(p.background, (Color{0xF3, 0xF3, 0xF3, 255}));
    EXPECT_EQ(p, Palette::light());
}

TEST(Palette, OnlyTheTwoTranslucentFieldsHaveAlphaAndPremultiplyAsStated) {
    for (const Palette& p : {Palette::light(), Palette::dark_set()}) {
        const auto* colors = reinterpret_cast<const Color*>(&p);
        int translucent = 0;
        for (int i = 0; i < 82; ++i) translucent += colors[i].a != 255;
        EXPECT_EQ(translucent, 2);
    }
    const auto bytes = [](Color c) {
        const Color m = c.premultiplied();
        return std::array<int, 4>{m.r, m.g, m.b, m.a};
    };
    EXPECT_EQ(bytes(Palette::light().accent_translucent), (std::array<int, 4>{2, 14, 7, 28}));
    EXPECT_EQ(bytes(Palette::light().black_translucent), (std::array<int, 4>{0, 0, 0, 40}));
    EXPECT_EQ(bytes(Palette::dark_set().accent_translucent), (std::array<int, 4>{2, 18, 9, 36}));
    EXPECT_EQ(bytes(Palette::dark_set().black_translucent), (std::array<int, 4>{0, 0, 0, 90}));
}

TEST(Palette, FieldsKeepTheirOrder) {
    const Palette light = Palette::light(), dark = Palette::dark_set();
    const auto* l = reinterpret_cast<const Color*>(&light);
    const auto* d = reinterpret_cast<const Color*>(&dark);
    // Spot checks by position: text, accent, surface_base, purple_fixed.
    EXPECT_EQ(l[3], (Color{0x24, 0x24, 0x24, 255}));
    EXPECT_EQ(d[6], (Color{0x5C, 0xC5, 0x87, 255}));
    EXPECT_EQ(d[23], (Color{0x1F, 0x1F, 0x1F, 255}));
    EXPECT_EQ(l[81], (Color{0x6B, 0x3F, 0xC0, 255}));
    EXPECT_EQ(d[81], l[81]);
    EXPECT_EQ(&light.purple_fixed, &l[81]);
}

}  // namespace
}  // namespace calvix::ui::theme
