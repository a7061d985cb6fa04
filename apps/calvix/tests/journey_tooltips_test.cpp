// apps/calvix/tests/journey_tooltips_test.cpp — hover texts as a person
// reads them: the text the control stands for, every mark of it drawn
// from the font (no missing-glyph box).
#if CALVIX_TEST_X11
#include "apps/calvix/tests/journey.h"

namespace calvix::app {
namespace {

using testing::Json;
using testing::Rect;

class TooltipJourney : public testing::Journey {
  protected:
    // Rests the pointer on a control and waits for its hover text: the
    // text shown, or none.
    std::optional<std::string> hover_text(std::string_view control) {
        if (!hover(control)) return std::nullopt;
        if (!wait_widget("tooltip")) return std::nullopt;
        next_frame();
        const auto texts = widgets_named("tooltip:");
        if (texts.empty()) return std::nullopt;
        return texts.front().first;
    }
    // The pixels inside the hover text's box that are dark with all four
    // neighbours dark: letters are strokes a pixel or two wide, while the
    // missing-glyph box is a filled shape.
    std::size_t solid_dark_pixels() {
        const auto box = widget("tooltip");
        if (!box) return 0;
        testing::Image shot;
        if (screenshot_base64(*agent_, shot)["ok"] != true) return 0;
        const auto dark = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= static_cast<int>(shot.width) ||
                y >= static_cast<int>(shot.height))
                return false;
            const std::size_t i = (static_cast<std::size_t>(y) * shot.width + x) * 4;
            return shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2] < 300;
        };
        std::size_t solid = 0;
        for (int y = static_cast<int>(box->y) + 3; y < static_cast<int>(box->y + box->height) - 3;
             ++y)
            for (int x = static_cast<int>(box->x) + 3;
                 x < static_cast<int>(box->x + box->width) - 3; ++x)
                solid += dark(x, y) && dark(x - 1, y) && dark(x + 1, y) && dark(x, y - 1) &&
                         dark(x, y + 1);
        return solid;
    }
};

// The shortcut texts write Shift as ⇧, and the hover text draws it.
TEST_F(TooltipJourney, ShortcutHoverTextsDrawTheShiftMark) {
    ASSERT_TRUE(begin());
    EXPECT_EQ(hover_text("bar:New sheet"), "New sheet (⇧F11)");
    keep_screenshot("new_sheet");
    EXPECT_EQ(solid_dark_pixels(), 0u) << "a missing-glyph box in the hover text";
    ASSERT_TRUE(click("tab:Formulas"));
    EXPECT_EQ(hover_text("ribbon:Insert Function"), "Insert Function (⇧F3)");
    keep_screenshot("insert_function");
    EXPECT_EQ(solid_dark_pixels(), 0u) << "a missing-glyph box in the hover text";
}

// On a protected sheet the Review tab's button unprotects it, and its hover
// text says so.
TEST_F(TooltipJourney, ProtectSheetHoverTextFollowsTheSheet) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Review"));
    EXPECT_EQ(hover_text("ribbon:Protect Sheet"), "Protect Sheet");
    ASSERT_TRUE(command("review.protectSheet").value("ok", false));
    ASSERT_TRUE(hover("ribbon:Spelling (F7)"));  // the pointer leaves the button
    ASSERT_TRUE(wait_widget("tooltip:Spelling (F7)"));
    EXPECT_EQ(hover_text("ribbon:Protect Sheet"), "Unprotect Sheet");
    keep_screenshot("unprotect");
}

// A click on a button that opens a dialog (or says why it cannot) takes its
// hover text away although the pointer rests on the button; the text comes
// back once the pointer moves on and returns.
TEST_F(TooltipJourney, AClickedButtonsHoverTextGoesWhenItsDialogOpens) {
    struct Case {
        const char* tab;
        const char* button;
        const char* dialog;  // none: a message box says why it cannot run
    };
    const Case cases[] = {
        {"Data", "ribbon:Custom Sort", "sort"},
        {"Formulas", "ribbon:Name Manager", "nameManager"},
        {"Review", "ribbon:Protect Sheet", "protectSheet"},
        {"Data", "ribbon:Clear Filter", nullptr},
    };
    ASSERT_TRUE(begin());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(click(std::string("tab:") + c.tab));
        ASSERT_TRUE(hover_text(c.button)) << "no hover text before the click";
        ASSERT_TRUE(click(c.button));
        if (c.dialog) ASSERT_TRUE(wait_dialog(c.dialog)) << inspect().dump();
        next_frame();
        next_frame();
        keep_screenshot(std::string("opened_") + (c.dialog ? c.dialog : "message"));
        EXPECT_FALSE(widget("tooltip")) << "the hover text stays over the ribbon";
        press("Escape");
        ASSERT_TRUE(wait_dialog(""));
    }
}

// The Greater Than dialog's style names are too long for its width: each is
// shortened after a whole word and names itself whole on hover.
TEST_F(TooltipJourney, AShortenedStyleNameShowsItsWholeNameOnHover) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("ribbon:Conditional Formatting"));
    ASSERT_TRUE(hover("menu:Highlight Cells Rules"));
    ASSERT_TRUE(click("menu:Greater Than\u2026"));
    ASSERT_TRUE(wait_dialog("cfQuick")) << inspect().dump();
    for (const auto& [option, name] :
         {std::pair{"lightRedFillDarkRedText", "Light Red Fill with Dark Red Text"},
          std::pair{"yellowFillDarkYellowText", "Yellow Fill with Dark Yellow Text"}}) {
        ASSERT_TRUE(hover(std::string("option:preset=") + option));
        EXPECT_TRUE(wait_widget(std::string("tooltip:") + name)) << option;
        keep_screenshot(option);
    }
}

}  // namespace
}  // namespace calvix::app
#endif
