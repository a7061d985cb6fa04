// The in-cell list of a list validation: its button beside the active cell,
// the popup the button or the drop-down key opens, and choosing an item.
#include "ui/grid/validation_list_popup.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "model/rules/data_validation.h"
#include "model/workbook.h"
#include "ui/app/app.h"
#include "ui/grid/interact/tests/pointer_fixture.h"

namespace calvix::ui::grid::test {
namespace {

// Each test starts with one list rule on B2:B40 and B2 active. Cell references are zero-based, so
// CellRef{1, 1} is B2 and row index 39 is row 40.
struct ListFixture : PointerFixture {
    // B2:B40 offer the list `source`.
    explicit ListFixture(std::string source = "\"Red,Green,Blue\"", bool dropdown = true) {
        model::Validation rule;
        rule.ranges = {*parse_range_ref("B2:B40")};
        rule.kind = model::ValidationKind::List;
        rule.f1 = std::move(source);
        rule.in_cell_dropdown = dropdown;
        rule.show_error = true;
        // Replaces the whole list of validations, so this rule is always at index 0, where the
        // input message test edits it.
        sheet_mut().validations.write() = {rule};
        select("B2");
        frame();
    }
    // ImGui keeps a window findable by name after it stops being drawn, so a non-null result does
    // not prove that the popup is open.
    ImGuiWindow* popup() { return ImGui::FindWindowByName("dv_list"); }
    // The scroll area holding the item buttons.
    ImGuiWindow* items() {
        ImGuiWindow* w = popup();
        return w && !w->DC.ChildWindows.empty() ? w->DC.ChildWindows[0] : nullptr;
    }
    ImVec2 item_centre(int i) {
        ImGuiWindow* list = items();
        // Items are 18 high with the style's spacing between them, and 9 is half an item. With a
        // spacing of 4, item 1 would be centred 18 + 4 + 9 = 31 below the list's top. The scroll
        // offset is not counted, so this holds only for an unscrolled list.
        const float step = 18 + ImGui::GetStyle().ItemSpacing.y;
        return ImVec2(list->Pos.x + 20, list->Pos.y + step * static_cast<float>(i) + 9);
    }
    ImVec2 button_centre() {
        const auto b = list_button_rect(geometry(), sheet(), 1, 1);
        EXPECT_TRUE(b);
        return b ? ImVec2((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2) : ImVec2();
    }
};

TEST(ValidationListPopup, ButtonBesideListCellsOnly) {
    ListFixture f;
    auto& rows = f.sheet_mut().rows.write();
    rows[1].size = 40;  // B2 well above 22 points on screen
    rows[2].size = 8;   // B3 below 14
    f.frame();
    const GridGeometry& g = f.geometry();
    // The side stops at 22 for the tall row and at 14 for the short one. The bottoms stay aligned,
    // so beside B3 the button rises above the top of its cell.
    for (const auto& [row, side] : {std::pair{1u, 22.0f}, {2u, 14.0f}}) {
        const ScreenRect c = cell_screen_rect(g, f.sheet(), row, 1);
        const auto b = list_button_rect(g, f.sheet(), row, 1);
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->x0, c.x1 + 1);
        EXPECT_FLOAT_EQ(b->y1, c.y1);
        EXPECT_FLOAT_EQ(b->width(), side);
        EXPECT_FLOAT_EQ(b->height(), side);
    }
    EXPECT_FALSE(list_button_rect(g, f.sheet(), 1, 2));  // no rule on C2

    // The same kind of rule with its in-cell drop-down turned off gets no button.
    ListFixture hidden("\"a,b\"", false);
    EXPECT_FALSE(list_button_rect(hidden.geometry(), hidden.sheet(), 1, 1));
}

TEST(ValidationListPopup, PressOnTheButtonOpensTheListAndAnItemEntersTheCell) {
    ListFixture f;
    f.click_at(f.button_centre());
    // The click that opened it does not close it, nor does it select C2.
    ASSERT_EQ(f.app.validation_list, std::optional<CellRef>(CellRef{1, 1}));
    // A further frame shows that the list outlives the click that opened it.
    f.frame();
    ASSERT_TRUE(f.app.validation_list);
    EXPECT_EQ(f.active_cell(), "B2");
    ASSERT_TRUE(f.items());
    EXPECT_FLOAT_EQ(f.items()->Size.y, list_popup_height(3, ImGui::GetStyle().ItemSpacing.y));

    f.click_at(f.item_centre(1));
    EXPECT_FALSE(f.app.validation_list);
    EXPECT_EQ(f.value("B2"), Json("Green"));
    EXPECT_EQ(f.active_cell(), "B2");
}

TEST(ValidationListPopup, ListedFromARangeAtMostEightHigh) {
    ListFixture f("$D$1:$D$20");
    for (int i = 1; i <= 20; ++i)
        f.run("cell.set", Json{{"cell", "D" + std::to_string(i)}, {"input", std::to_string(i)}});
    // Setting the cell directly opens the list without a click or key.
    f.app.validation_list = CellRef{1, 1};
    f.frames(2);
    ASSERT_TRUE(f.items());
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // Eight items of 18 with seven gaps between them; the other twelve are reached by scrolling.
    EXPECT_FLOAT_EQ(f.items()->Size.y, 7 * spacing + 18 * 8);
    EXPECT_GT(f.items()->ScrollMax.y, 0);
    f.click_at(f.item_centre(2));
    // Item 2 is the third entry, D3. The cell receives the number 3, not the text "3".
    EXPECT_EQ(f.value("B2"), Json(3));
}

TEST(ValidationListPopup, DropDownKeyOpensEscapeAndAClickElsewhereClose) {
    ListFixture f;
    toolkit::Modifiers alt;
    alt.alt = true;
    f.frame(ui::test::key(toolkit::Key::ArrowDown, alt));
    ASSERT_EQ(f.app.validation_list, std::optional<CellRef>(CellRef{1, 1}));
    f.frame();
    f.frame(ui::test::key(toolkit::Key::Escape));
    EXPECT_FALSE(f.app.validation_list);
    EXPECT_EQ(f.active_cell(), "B2");

    f.app.validation_list = CellRef{1, 1};
    f.frames(2);
    // The press alone must close the list; the release afterwards only ends the gesture before the
    // next step.
    f.press(f.centre("H20"));
    EXPECT_FALSE(f.app.validation_list);
    f.release(f.centre("H20"));

    // The key does nothing on a cell without a list.
    f.select("E5");
    f.frame(ui::test::key(toolkit::Key::ArrowDown, alt));
    EXPECT_FALSE(f.app.validation_list);
}

TEST(ValidationListPopup, OpensAboveACellNearTheScreenBottom) {
    ListFixture f;
    const GridGeometry& g = f.geometry();
    const float room = list_popup_height(3, ImGui::GetStyle().ItemSpacing.y) + 8;
    const float bottom = ImGui::GetMainViewport()->Size.y;
    // Finds the first row whose bottom edge, the top of the next row, leaves less than the needed
    // room. If the screen were 800 high and the room 80, a cell ending at 724 would stop the
    // search, since 804 exceeds 800. The limit of 39 keeps the row within the rule's range.
    std::uint32_t row = 1;
    while (row < 39 && g.row_y(row + 1) + room <= bottom) ++row;
    ASSERT_GT(g.row_y(row + 1) + room, bottom) << "no row near the bottom is visible";
    f.app.validation_list = CellRef{row, 1};
    f.frames(2);
    ASSERT_TRUE(f.popup());
    const ScreenRect c = cell_screen_rect(f.geometry(), f.sheet(), row, 1);
    // Opened upwards, the popup ends at the cell's top edge and keeps its left edge.
    EXPECT_NEAR(f.popup()->Pos.y + f.popup()->Size.y, c.y0, 1);
    EXPECT_NEAR(f.popup()->Pos.x, c.x0, 1);
}

TEST(ValidationListPopup, TheInputMessageGivesWayToTheOpenList) {
    ListFixture f;
    model::Validation& rule = f.sheet_mut().validations.write()[0];
    rule.show_input = true;
    rule.input_message = "Pick a colour.";
    f.frames(2);
    const auto shown = [] {
        ImGuiWindow* w = ImGui::FindWindowByName("dv_input");
        // Active tells whether the window is currently being drawn, which finding it by name does
        // not.
        return w && w->Active;
    };
    EXPECT_TRUE(shown());
    f.app.validation_list = CellRef{1, 1};
    f.frames(2);
    EXPECT_FALSE(shown());
}

TEST(ValidationListPopup, ClosedWhenNoRuleCoversTheCell) {
    ListFixture f;
    // Row index 50 is B51, below the rule's last cell B40, so one frame is enough to clear the
    // open list.
    f.app.validation_list = CellRef{50, 1};
    f.frame();
    EXPECT_FALSE(f.app.validation_list);
}

}  // namespace
}  // namespace calvix::ui::grid::test
