// The ribbon frame's arithmetic: the scroll arrows and their step, the
// card's width and the scroll target that acts once.
#include "ui/ribbon/ribbon_frame.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ribbon_fixture.h"
#include "ui/app_state/ribbon_context.h"
#include "ui/ribbon/app_ribbon.h"

namespace calvix::ui::test {
namespace {

TEST(RibbonArrows, StepAndPresence) {
    struct Case {
        float content, visible, offset;
        bool left, right;
        float step;
    };
    const std::vector<Case> cases = {
        {100, 100, 0, false, false, 0},     // fits
        {100.5f, 100, 0, false, false, 0},  // within half a point
        {300, 80, 0, false, true, 60},      // 0.6 × 80 = 48 → 60
        {300, 200, 0, false, true, 120},   {300, 200, 100, true, false, 120},  // at the end
        {300, 200, 50, true, true, 120},
    };
    for (const Case& c : cases) {
        const RibbonArrows a = ribbon_arrows(c.content, c.visible, c.offset);
        EXPECT_EQ(a.left, c.left) << c.content << " " << c.visible << " " << c.offset;
        EXPECT_EQ(a.right, c.right) << c.content << " " << c.visible << " " << c.offset;
        if (c.left || c.right) EXPECT_FLOAT_EQ(a.step, c.step);
    }
}

TEST(RibbonCard, EndsAsFarFromTheRightEdgeAsItStartsFromTheLeft) {
    EXPECT_FLOAT_EQ(ribbon_card_width(2000, 8, 0, 1440), 1424);
    EXPECT_FLOAT_EQ(ribbon_card_width(1000, 8, 0, 1440), 1000);
    EXPECT_FLOAT_EQ(ribbon_card_width(1000, 800, 0, 1440), 0);
}

TEST(RibbonScrollTarget, ActsOnceAndOnlyWhenAtMostOneFrameOld) {
    BarFixture f;
    store_scroll_target(f.context, "Home", 10, 500, 300);
    EXPECT_EQ(take_scroll_target(f.context, "Home", 11), 300.0f);        // clamped
    EXPECT_EQ(take_scroll_target(f.context, "Home", 11), std::nullopt);  // consumed
    store_scroll_target(f.context, "Home", 10, -5, 300);
    EXPECT_EQ(take_scroll_target(f.context, "Home", 10), 0.0f);
    store_scroll_target(f.context, "Home", 10, 50, 300);
    EXPECT_EQ(take_scroll_target(f.context, "Home", 12), std::nullopt);  // too old
    EXPECT_EQ(take_scroll_target(f.context, "Home", 11), std::nullopt);  // and gone
    // A target from a later frame counts as fresh; each tab has its own.
    store_scroll_target(f.context, "Home", 20, 40, 300);
    store_scroll_target(f.context, "Data", 20, 70, 300);
    EXPECT_EQ(take_scroll_target(f.context, "Home", 19), 40.0f);
    EXPECT_EQ(take_scroll_target(f.context, "Data", 21), 70.0f);
}

// The whole frame in a 900-point window: the body is wider than the card,
// so the right arrow shows; a click on it scrolls the Home strip, which
// keeps its offset while another tab is shown.
struct FrameFixture : HomeFixture {
    FrameFixture() {
        install_ribbon(app);
        draw = [this] {
            ImGui::BeginChild("narrow", ImVec2(width, 300));
            on_app_ribbon(app, [&](const RibbonContext& ribbon) { ribbon_frame(ribbon, context); });
            ImGui::EndChild();
        };
        frame();
    }
    float width = 1400;
    static ImGuiWindow* window(std::string_view name) {
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string_view(w->Name).find("/" + std::string(name) + "_") !=
                std::string_view::npos)
                return w;
        return nullptr;
    }
    static float strip_scroll(std::string_view tab) {
        const ImGuiWindow* w = window("ribbon_scroll" + std::string(tab));
        return w ? w->Scroll.x : -1;
    }
};

TEST(RibbonFrame, TheRightArrowScrollsTheStripAndEachTabKeepsItsOffset) {
    FrameFixture f;
    f.width = 900;
    f.frames(3);
    ASSERT_EQ(f.strip_scroll("Home"), 0.0f);
    // The right arrow sits at the groups area's right end, 18 points wide.
    const ImGuiWindow* groups = FrameFixture::window("ribbon_groups");
    ASSERT_NE(groups, nullptr);
    f.click(ImVec2(groups->InnerRect.Max.x - 9, groups->InnerRect.GetCenter().y));
    f.frames(2);
    const float scrolled = f.strip_scroll("Home");
    // One step of 0.6 of the visible width, stopping at the end.
    const ImGuiWindow* strip = FrameFixture::window("ribbon_scrollHome");
    EXPECT_GT(scrolled, 0.0f);
    EXPECT_NEAR(scrolled, std::min(0.6f * groups->InnerRect.GetWidth(), strip->ScrollMax.x), 1.0f);
    f.app.ui_state.ribbon_tab = "Data";
    f.frames(2);
    f.app.ui_state.ribbon_tab = "Home";
    f.frames(2);
    EXPECT_EQ(f.strip_scroll("Home"), scrolled);
}

TEST(RibbonFrame, AContextualTabNoLongerListedBecomesHome) {
    FrameFixture f;
    for (const std::string_view tab : {"Chart Design", "Table Design", "Header & Footer"}) {
        f.app.ui_state.ribbon_tab = std::string(tab);
        f.frame();
        EXPECT_EQ(f.app.ui_state.ribbon_tab, "Home") << tab;
    }
    // A name no tab has stays and draws the Home body.
    f.app.ui_state.ribbon_tab = "Nonsense";
    f.frame();
    EXPECT_EQ(f.app.ui_state.ribbon_tab, "Nonsense");
}

}  // namespace
}  // namespace calvix::ui::test
