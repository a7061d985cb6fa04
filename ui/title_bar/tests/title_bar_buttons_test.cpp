// The title bar's buttons, drawn headless and clicked by their rectangles.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/app/tests/bar_fixture.h"
#include "ui/title_bar/title_bar.h"
#include "ui/widgets/bar_layout.h"
#include "ui/widgets/buttons.h"

namespace calvix::ui::test {
namespace {

struct TitleFixture : BarFixture {
    float right = 0, left = 0;

    TitleFixture() {
        draw = [this] {
            RightToLeft layout = RightToLeft::in_window();
            right = layout.left();
            ImGui::BeginGroup();
            left = title_bar_buttons(context, layout, theme::Color{}, 26, app);
            ImGui::EndGroup();
        };
        frame();
    }
    float y() const { return 8 + (900 - 16) / 2.0f; }
    ImVec2 search() const { return ImVec2(right - 8 - 14, y()); }
    float share_width() { return small_button_width(context, "Share", true); }
    ImVec2 share() { return ImVec2(right - 36 - share_width() / 2, y()); }
    ImVec2 comments() { return ImVec2(right - 36 - share_width() - 14, y()); }
    ImVec2 dark() { return ImVec2(right - 36 - share_width() - 28 - 14, y()); }
};

TEST(TitleBarButtons, SearchAndCommentsOpenTheirDialogsByName) {
    const std::pair<std::string, ImVec2 (TitleFixture::*)()> cases[] = {
        {"commandSearch", nullptr}, {"comments", &TitleFixture::comments}};
    for (const auto& [name, where] : cases) {
        TitleFixture f;
        f.click(where ? (f.*where)() : f.search());
        ASSERT_TRUE(f.app.message_box) << name;
        EXPECT_NE(f.app.message_box->text.find("\"" + name + "\""), std::string::npos)
            << f.app.message_box->text;
    }
}

TEST(TitleBarButtons, TheGroupsLeftEdgeIsThatOfTheDarkModeButton) {
    TitleFixture f;
    EXPECT_FLOAT_EQ(f.left, f.right - 8 - 28 - f.share_width() - 28 - 28);
}

TEST(TitleBarButtons, DarkModeTogglesOnAPrimaryClickAndItsMenuNeverToggles) {
    TitleFixture f;
    ASSERT_FALSE(f.app.ui_state.dark);
    f.click(f.dark());
    EXPECT_TRUE(f.app.ui_state.dark);
    f.click(f.dark());
    EXPECT_FALSE(f.app.ui_state.dark);

    // A secondary click opens the theme menu only; choosing in it runs
    // "view.theme".
    f.click(f.dark(), PointerButton::Secondary);
    EXPECT_FALSE(f.app.ui_state.dark);
    ImGuiWindow* menu = f.open_popup();
    ASSERT_NE(menu, nullptr);
    f.frames_apart();
    f.click(f.popup_row(*menu, 2));
    EXPECT_TRUE(f.app.ui_state.dark);
    EXPECT_FALSE(f.app.ui_state.system_theme);
    EXPECT_EQ(f.open_popup(), nullptr);
}

TEST(TitleBarButtons, ShareTogglesItsMenuAndExportsThroughThePicker) {
    TitleFixture f;
    std::string suggested;
    f.app.hooks.pick_save_path = [&](const std::string& s) -> std::optional<std::string> {
        suggested = s;
        return std::nullopt;
    };
    f.click(f.share());
    ImGuiWindow* menu = f.open_popup();
    ASSERT_NE(menu, nullptr);
    f.frames_apart();
    f.click(f.share());
    EXPECT_EQ(f.open_popup(), nullptr);
    f.frames_apart();
    f.click(f.share());
    menu = f.open_popup();
    ASSERT_NE(menu, nullptr);
    f.frames_apart();
    f.click(f.popup_row(*menu, 2));
    EXPECT_EQ(f.open_popup(), nullptr);
    EXPECT_TRUE(suggested.ends_with(".csv")) << suggested;
}

TEST(TitleBarButtons, SavingACopyAsAWorkbookSaysItIsNotAvailableAndAsksForNoPath) {
    TitleFixture f;
    bool asked = false;
    f.app.hooks.pick_save_path = [&](const std::string&) -> std::optional<std::string> {
        asked = true;
        return std::nullopt;
    };
    f.click(f.share());
    ImGuiWindow* menu = f.open_popup();
    ASSERT_NE(menu, nullptr);
    f.frames_apart();
    f.click(f.popup_row(*menu, 1));
    EXPECT_EQ(f.open_popup(), nullptr);
    EXPECT_FALSE(asked);
    EXPECT_EQ(
        f.app.message_box,
        (MessageBox{"Tessary",
                    "Saving a copy as an xlsx workbook is not available in this version yet."}));
}

}  // namespace
}  // namespace calvix::ui::test
