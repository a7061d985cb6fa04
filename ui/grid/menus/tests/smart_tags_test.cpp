// The smart tags: where they stand, when they go, and filling again.
#include "ui/grid/menus/smart_tags.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/grid/interact/tests/pointer_fixture.h"

namespace calvix::ui::grid::test {
namespace {

struct TagFixture : PointerFixture {
    // A1:A2 holding 1 and 2, its fill handle dragged to A5.
    void fill_down() {
        run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
        select("A1:A2");
        frame();
        const ScreenRect a2 = rect("A2");
        drag_to(ImVec2(a2.x1 - 1, a2.y1 - 1), centre("A5"));
    }
};

TEST(SmartTags, FillTagRefillsInAnotherModeAndStays) {
    TagFixture f;
    f.fill_down();
    ASSERT_EQ(f.value("A5"), 5);
    ASSERT_TRUE(f.app.last_fill);
    const auto tag = fill_tag_rect(f.grid(), f.geometry(), f.sheet());
    ASSERT_TRUE(tag);
    EXPECT_FLOAT_EQ(tag->x0, f.rect("A5").x1 + 2);
    EXPECT_FLOAT_EQ(tag->y0, f.rect("A5").y1 + 2);
    // A click on the tag opens its menu.
    f.click_at(ImVec2((tag->x0 + tag->x1) / 2, (tag->y0 + tag->y1) / 2));
    EXPECT_TRUE(ImGui::IsPopupOpen("calvix.fill_options_menu", ImGuiPopupFlags_AnyPopupId));
    refill(f.grid(), "copy");
    EXPECT_EQ(f.value("A3"), 1);
    EXPECT_EQ(f.value("A4"), 2);
    EXPECT_EQ(f.value("A5"), 1);
    EXPECT_TRUE(fill_tag_current(f.grid()));
    EXPECT_EQ(fill_options(f.grid(), f.app.last_fill->source).size(), 4u);
    // Selecting elsewhere ends it for good.
    f.select("C3");
    EXPECT_FALSE(fill_tag_current(f.grid()));
    EXPECT_FALSE(f.app.last_fill);
}

TEST(SmartTags, UndoOrAnotherEditEndsTheFillTag) {
    TagFixture f;
    f.fill_down();
    f.run("edit.undo");
    EXPECT_FALSE(fill_tag_current(f.grid()));
    TagFixture g;
    g.fill_down();
    g.run("cell.set", Json{{"cell", "H1"}, {"input", "x"}});
    EXPECT_FALSE(fill_tag_current(g.grid()));
}

TEST(SmartTags, ErrorTagBesideTextThatReadsAsANumber) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "C3"}, {"input", "'12"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "'1,234"}});
    f.run("cell.set", Json{{"cell", "D4"}, {"input", "'1/2"}});
    f.run("cell.set", Json{{"cell", "E5"}, {"input", "=\"12\""}});
    struct Case {
        const char* cell;
        bool shown;
    };
    for (const Case& c : {Case{"C3", true}, Case{"A2", true}, Case{"D4", false}, Case{"E5", false},
                          Case{"F6", false}}) {
        SCOPED_TRACE(c.cell);
        f.select(c.cell);
        f.frame();
        EXPECT_EQ(error_tag_rect(f.grid(), f.geometry(), f.sheet()).has_value(), c.shown);
    }
    f.select("C3");
    f.frame();
    const ScreenRect c3 = f.rect("C3");
    EXPECT_FLOAT_EQ(error_tag_rect(f.grid(), f.geometry(), f.sheet())->x1, c3.x0 - 2);
    // In column A there is no room on the left: the tag stands right of it.
    f.select("A2");
    f.frame();
    EXPECT_FLOAT_EQ(error_tag_rect(f.grid(), f.geometry(), f.sheet())->x0, f.rect("A2").x1 + 2);
    // Not while the sheet shows formulas.
    f.sheet_mut().show_formulas = true;
    f.frame();
    EXPECT_FALSE(error_tag_rect(f.grid(), f.geometry(), f.sheet()));
}

// The tag's menu converts the number stored as text: a click on the tag,
// then on Convert to Number, leaves the number 1234 in A2 as one undo step,
// and the tag goes with the text.
TEST(SmartTags, ErrorTagConvertsTheTextToANumber) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "'1,234"}});
    f.select("A2");
    f.frame();
    const auto tag = error_tag_rect(f.grid(), f.geometry(), f.sheet());
    ASSERT_TRUE(tag);
    f.click_at(ImVec2((tag->x0 + tag->x1) / 2, (tag->y0 + tag->y1) / 2));
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty());
    const ImGuiWindow* menu = g.OpenPopupStack.back().Window;
    ASSERT_TRUE(menu);
    // Its first row names the error; the second is the command.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = ImGui::GetFontSize() + style.ItemSpacing.y;
    const std::size_t depth = f.undo_size();
    f.click_at(ImVec2(menu->Pos.x + style.WindowPadding.x + 20,
                      menu->Pos.y + style.WindowPadding.y + row + ImGui::GetFontSize() / 2));
    EXPECT_EQ(f.value("A2"), 1234);
    EXPECT_EQ(f.undo_size(), depth + 1);
    EXPECT_FALSE(f.app.message_box);
    f.frame();
    EXPECT_FALSE(error_tag_rect(f.grid(), f.geometry(), f.sheet()));
    f.run("edit.undo");
    EXPECT_EQ(f.value("A2"), "1,234");
}

}  // namespace
}  // namespace calvix::ui::grid::test
