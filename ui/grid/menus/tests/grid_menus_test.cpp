// The grid's menus in frames: opening by a secondary click, running an
// entry, closing without running, and the fill-handle menu's choices.
#include "ui/grid/menus/grid_menus.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/command_families/edit/clipboard.h"
#include "engine/engine.h"
#include "model/workbook.h"
#include "ui/grid/interact/tests/pointer_fixture.h"

namespace calvix::ui::grid::test {
namespace {

// The first entry of a popup window drawn in the last frame.
std::optional<ImVec2> first_entry(const char* popup) {
    ImGuiWindow* w = ImGui::FindWindowByName(popup);
    if (!w || !w->WasActive) return std::nullopt;
    return ImVec2(w->Pos.x + w->WindowPadding.x + 20, w->Pos.y + w->WindowPadding.y + 8);
}

TEST(GridMenus, CellMenuRunsTheChosenEntryAndCloses) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "5"}});
    f.click_at(f.centre("B2"), {}, PointerButton::Secondary);
    ASSERT_TRUE(f.app.cell_menu);
    f.frame();
    ASSERT_TRUE(f.app.cell_menu);  // still open in later frames
    const auto cut = first_entry("cell_context");
    ASSERT_TRUE(cut);
    f.click_at(*cut);
    EXPECT_FALSE(f.app.cell_menu);
    const engine::Clipboard* clip = engine::engine_clipboard(*f.app.engine);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->cut);
    EXPECT_EQ(clip->first_range.to_a1(), "B2");
}

// Filter by Selected Cell's Value on a sheet whose protection forbids
// filtering: no filter is put on, the refusal is shown, and no second
// command runs after it.
TEST(GridMenus, FilterByValueTheSheetRefusesSaysWhy) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "5"}});
    f.run("review.protectSheet", Json{{"autofilter", false}});
    f.click_at(f.centre("B2"), {}, PointerButton::Secondary);
    ASSERT_TRUE(f.app.cell_menu);
    f.frame();
    const auto entry = f.widget_centre("menu:Filter by Selected Cell's Value");
    ASSERT_TRUE(entry);
    const std::size_t journal = f.app.engine->journal.entries.size();
    f.click_at(*entry);
    EXPECT_FALSE(f.app.cell_menu);
    ASSERT_TRUE(f.app.message_box) << "the refusal was not shown";
    EXPECT_NE(f.app.message_box->text.find("protected"), std::string::npos)
        << f.app.message_box->text;
    EXPECT_FALSE((*f.app.engine->active_document())->workbook().sheet(0).autofilter->has_value());
    for (std::size_t i = journal; i < f.app.engine->journal.entries.size(); ++i)
        EXPECT_NE(f.app.engine->journal.entries[i].id, "data.filterBy");
}

TEST(GridMenus, APressOutsideOrEscapeClosesWithoutRunning) {
    PointerFixture f;
    f.click_at(f.centre("C3"), {}, PointerButton::Secondary);
    ASSERT_TRUE(f.app.cell_menu);
    f.press(f.centre("H20"));
    EXPECT_FALSE(f.app.cell_menu);
    f.release(f.centre("H20"));
    EXPECT_FALSE(engine::engine_clipboard(*f.app.engine));

    const ImVec2 col_d(f.centre("D1").x, f.geometry().cells.y0 - 5);
    f.click_at(col_d, {}, PointerButton::Secondary);
    ASSERT_TRUE(f.app.header_menu);
    f.frame(ui::test::key(toolkit::Key::Escape));
    EXPECT_FALSE(f.app.header_menu);
}

TEST(GridMenus, FillChoicesAndSeries) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "7"}});
    run_fill_choice(f.grid(), "copy", *parse_range_ref("B2"), *parse_range_ref("B2:B4"));
    EXPECT_EQ(f.value("B4"), 7);
    run_fill_choice(f.grid(), "ui:series", *parse_range_ref("B2:B3"), *parse_range_ref("B2:B8"));
    EXPECT_EQ(f.ranges(), "B2:B8");
    EXPECT_EQ(f.active_cell(), "B2");
    // A refused fill shows its message without the command's prefix.
    run_fill_choice(f.grid(), "copy", *parse_range_ref("B2:C3"), *parse_range_ref("E9:F9"));
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    EXPECT_EQ(f.app.message_box->text.find("command `"), std::string::npos);
}

TEST(GridMenus, DateSourcesOfferDateSteps) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "2024-01-15"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "12"}});
    f.run("cell.set", Json{{"cell", "A3"}, {"input", "=A1"}});
    EXPECT_TRUE(source_is_date(f.grid(), CellRef{0, 0}));
    EXPECT_FALSE(source_is_date(f.grid(), CellRef{1, 0}));
    EXPECT_FALSE(source_is_date(f.grid(), CellRef{2, 0}));
    EXPECT_FALSE(source_is_date(f.grid(), CellRef{5, 5}));
}

}  // namespace
}  // namespace calvix::ui::grid::test
