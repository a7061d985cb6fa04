// The ribbon's tab row, drawn headless and clicked by its rectangles.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "model/objects/comment.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/backstage_state.h"
#include "ui/i18n/tr.h"
#include "ui/ribbon/ribbon_tabs.h"
#include "ui/widgets/bar_text.h"

namespace calvix::ui::test {
namespace {

struct RibbonFixture : BarFixture {
    ImVec2 origin;
    bool collapsed_at_start = false;

    RibbonFixture() {
        // The start of the row and the collapsed state are noted before the row is drawn. A click
        // changes ui_state during drawing, while the row is given the state as it stood when the
        // frame began.
        draw = [this] {
            origin = ImGui::GetCursorScreenPos();
            collapsed_at_start = app.ui_state.ribbon_collapsed;
            ribbon_tab_row(context, app, RibbonTabColours{}, collapsed_at_start);
        };
        // This first frame fills origin; without it tab_centre would count from 0, 0.
        frame();
    }

    // The centre of a standard tab: 8 px, the File button, then each tab
    // (w + 22) wide, 2 px apart.
    ImVec2 tab_centre(std::string_view name) {
        // With origin.x at 0 the first tab starts at 8 + 2 + 46 + 2 = 58. If its text is 40 wide,
        // the tab is 62 wide, its centre lies at 89 and the next tab starts at 122.
        float x = origin.x + 8 + 2 + 46 + 2;
        for (const std::string_view tab : standard_ribbon_tabs()) {
            // Font, size, padding and gap must match what the row draws, or the clicks land on a
            // neighbouring tab.
            const float w = text_size(family_font("ui", 13.5f), tr(tab, 0)).x + 22;
            if (tab == name) return ImVec2(x + w / 2, origin.y + 15);
            x += w + 2;
        }
        ADD_FAILURE() << name;
        return origin;
    }
};

TEST(RibbonTabRow, AClickSelectsAnotherTabAndExpandsTheRibbon) {
    RibbonFixture f;
    f.app.ui_state.ribbon_collapsed = true;
    f.click(f.tab_centre("Formulas"));
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Formulas");
    EXPECT_FALSE(f.app.ui_state.ribbon_collapsed);
    f.click(f.tab_centre("Automate"));
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Automate");
}

TEST(RibbonTabRow, TwoClicksOnTheSelectedTabCollapseThenExpand) {
    RibbonFixture f;
    f.click(f.tab_centre("Home"));
    EXPECT_TRUE(f.app.ui_state.ribbon_collapsed);
    // Keeps the two clicks far enough apart not to be taken for a double click.
    f.frames_apart();
    f.click(f.tab_centre("Home"));
    EXPECT_FALSE(f.app.ui_state.ribbon_collapsed);
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Home");
}

TEST(RibbonTabRow, ADoubleClickOnAnotherTabSelectsItAndEndsCollapsed) {
    RibbonFixture f;
    // The first click selects Data; the second then falls on the selected tab and collapses the
    // ribbon.
    f.double_click(f.tab_centre("Data"));
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Data");
    EXPECT_TRUE(f.app.ui_state.ribbon_collapsed);
    // On the selected tab a double click ends as it began.
    f.frames_apart();
    // Now the first click expands and the second collapses again.
    f.double_click(f.tab_centre("Data"));
    EXPECT_TRUE(f.app.ui_state.ribbon_collapsed);
}

TEST(RibbonTabRow, TheFileButtonOpensTheFileView) {
    RibbonFixture f;
    // The File button starts at 8 + 2 = 10 and is 46 wide, so 23 more is its centre.
    f.click(ImVec2(f.origin.x + 10 + 23, f.origin.y + 15));
    ASSERT_TRUE(f.app.backstage);
    EXPECT_EQ(f.app.backstage->page, BackstagePage::Home);
}

TEST(RibbonTabBody, TheSelectedNameChoosesTheBodyAndAnyOtherTextShowsHome) {
    // Names match exactly: "home" gets the Home body only through the fallback, as "Nonsense"
    // does.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Home", "Home"},
        {"Page Layout", "Page Layout"},
        {"Table Design", "Table Design"},
        {"Header & Footer", "Header & Footer"},
        {"home", "Home"},
        {"Nonsense", "Home"},
        {"", "Home"}};
    for (const auto& [tab, body] : cases) EXPECT_EQ(ribbon_body_for(tab), body) << tab;
}

TEST(RibbonPanel, AContextualTabThatIsNotListedFallsBackToHome) {
    BarFixture f;
    f.app.ui_state.ribbon_tab = "Chart Design";
    f.draw = [&] { ribbon_panel(f.app, f.context, theme::Palette::light()); };
    f.frame();
    // Drawing the panel rewrites the stored tab name itself, where ribbon_body_for only maps a
    // name to a body.
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Home");
}

}  // namespace
}  // namespace calvix::ui::test
