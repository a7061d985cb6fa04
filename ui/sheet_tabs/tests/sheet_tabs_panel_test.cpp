// The sheet tab panel: a 32-point strip in the tab bar's colour of the
// theme with a border line along its top, holding the shell's tab bar.
#include "ui/sheet_tabs/sheet_tabs_panel.h"

#include <gtest/gtest.h>

#include "ui/grid/tests/tabs_fixture.h"
#include "ui/theme/palette.h"

namespace calvix::ui::test {
namespace {

TEST(SheetTabsPanel, AThirtyTwoPointStripWithATopBorderInTheThemesColours) {
    for (const bool dark : {false, true}) {
        TabsPanelFixture f;
        f.context.set_theme_preference(dark ? toolkit::ThemePreference::Dark
                                            : toolkit::ThemePreference::Light);
        ImRect panel;
        ImGuiWindow* strip = nullptr;
        f.draw = [&] {
            strip = nullptr;
            sheet_tabs::show_sheet_tabs_panel(f.strips(), f.context);
            panel = ImGui::GetCurrentContext()->LastItemData.Rect;
            for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
                // The panel itself, not the tab strip's child inside it.
                if (!strip && w->ParentWindow &&
                    std::string_view(w->Name).find("/sheet_tabs_") != std::string_view::npos)
                    strip = w;
        };
        f.frame();
        EXPECT_EQ(panel.GetHeight(), sheet_tabs::kSheetTabsHeight);
        ASSERT_NE(strip, nullptr);
        const theme::Palette p = dark ? theme::Palette::dark_set() : theme::Palette::light();
        const ImDrawList& list = *strip->DrawList;
        ASSERT_GT(list.VtxBuffer.Size, 8);
        // The fill first, then the border line.
        EXPECT_EQ(list.VtxBuffer[0].col, p.background.packed());
        EXPECT_EQ(list.VtxBuffer[4].col, p.surface_raised.packed());
        // The bar's buttons are drawn inside: Previous sheet sends its command.
        f.click(ImVec2(panel.Min.x + 8 + 12, panel.Min.y + 1 + 15));
        EXPECT_EQ(f.take(), Json::parse(R"([["sheet.previous",{}]])"));
    }
}

}  // namespace
}  // namespace calvix::ui::test
