// The program's text styles in both toolkit styles, and the descriptions its
// widgets give a screen reader.
#include "ui/theme/text_styles.h"

#include <gtest/gtest.h>

#include "ui/theme/accessibility.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::theme {
namespace {

using toolkit::TextStyle;
using toolkit::Theme;

void expect_interface_style(const toolkit::Visuals& v) {
    struct Case {
        TextStyle style;
        float size;
        const char* family;
    };
    const Case cases[] = {{TextStyle::Small, 11, "ui"},
                          {TextStyle::Body, 13, "ui"},
                          {TextStyle::Button, 13, "ui"},
                          {TextStyle::Heading, 18, "ui-bold"},
                          {TextStyle::Monospace, 12, "mono"}};
    EXPECT_EQ(v.text_styles.size(), 5u);
    for (const Case& c : cases) {
        const toolkit::FontId* font = v.text_style(c.style);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(*font, (toolkit::FontId{c.size, toolkit::FontFamily::named(c.family)}));
    }
    EXPECT_EQ(v.style.ItemSpacing.x, 6);
    EXPECT_EQ(v.style.ItemSpacing.y, 4);
    EXPECT_EQ(v.style.FramePadding.x, 6);
    EXPECT_EQ(v.style.FramePadding.y, 3);
    EXPECT_EQ(v.interact_height, 22);
}

TEST(TextStyles, BothThemesCarryTheStylesAcrossSwitches) {
    toolkit::Context context;
    apply_interface_style_all(context);
    for (const toolkit::ThemePreference p :
         {toolkit::ThemePreference::Dark, toolkit::ThemePreference::Light,
          toolkit::ThemePreference::Dark}) {
        context.set_theme_preference(p);
        expect_interface_style(context.current_visuals());
    }
    // Applying again replaces the entries instead of adding to them.
    apply_interface_style_all(context);
    expect_interface_style(context.visuals(Theme::Dark));
    expect_interface_style(context.visuals(Theme::Light));
}

TEST(Accessibility, DescriptionsCarryRoleStateAndLabel) {
    EXPECT_EQ(dark_mode_description("Dark Mode", true),
              (AccessDescription{AccessRole::CheckBox, true, true, "Dark Mode"}));
    EXPECT_EQ(dark_mode_description("Dark Mode", false).checked, false);
    EXPECT_EQ(button_description("Paste", false),
              (AccessDescription{AccessRole::Button, false, std::nullopt, "Paste"}));
    EXPECT_EQ(split_arrow_description("Paste", true).label, "Paste options");
    EXPECT_EQ(toggle_button_description("Bold", true, true),
              (AccessDescription{AccessRole::CheckBox, true, true, "Bold"}));
    // Without an accessibility node nothing is built.
    bool built = false;
    EXPECT_FALSE(describe([&] {
        built = true;
        return button_description("All sheets");
    }));
    EXPECT_FALSE(built);
}

}  // namespace
}  // namespace calvix::ui::theme
