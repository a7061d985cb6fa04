// The grid's pointer step fed through the toolkit: selecting by click,
// Shift, Ctrl, drags over cells and headings, the corner, pointing in a
// formula, the secondary click and the double click.
#include "ui/grid/interact/grid_interact.h"

#include <gtest/gtest.h>

#include "core/limits.h"
#include "model/workbook.h"
#include "pointer_fixture.h"
#include "ui/grid/filter_buttons.h"
#include "ui/grid/outline_gutter.h"

namespace calvix::ui::grid::test {
namespace {

TEST(GridInteract, DraggingOverCellsSelectsTheRectangle) {
    PointerFixture f;
    f.drag_to(f.centre("B2"), f.centre("D4"));
    EXPECT_EQ(f.ranges(), "B2:D4");
    EXPECT_EQ(f.active_cell(), "B2");
    EXPECT_FALSE(f.app.grid_drag.active());
    EXPECT_FALSE(f.app.cell_drag_active);
    // Dragging back up and left from D4 keeps D4 as the fixed corner.
    f.drag_to(f.centre("D4"), f.centre("B3"));
    EXPECT_EQ(f.ranges(), "B3:D4");
}

TEST(GridInteract, ClicksWithShiftAndCtrl) {
    PointerFixture f;
    f.click_cell("A1");
    f.click_cell("C3", shift());
    EXPECT_EQ(f.ranges(), "A1:C3");
    f.click_cell("B5", shift());
    EXPECT_EQ(f.ranges(), "A1:B5");  // the anchor stays A1
    EXPECT_EQ(f.active_cell(), "A1");
    // Ctrl adds a cell as a further range; Ctrl on it again takes it out.
    f.click_cell("E7", ctrl());
    EXPECT_EQ(f.ranges(), "A1:B5,E7");
    f.app.last_click.reset();  // not a double click
    f.click_cell("E7", ctrl());
    EXPECT_EQ(f.ranges(), "A1:B5");
    // A plain click makes one cell the selection.
    f.click_cell("D2");
    EXPECT_EQ(f.ranges(), "D2");
}

TEST(GridInteract, CornerRowAndColumnHeadings) {
    PointerFixture f;
    const GridGeometry& g = f.geometry();
    f.click_at(ImVec2(g.cells.x0 - 3, g.cells.y0 - 3));
    EXPECT_EQ(f.ranges(), "A1:XFD1048576");

    const ImVec2 row3(g.cells.x0 - 10, f.centre("A3").y);
    const ImVec2 row6(g.cells.x0 - 10, f.centre("A6").y);
    f.drag_to(row3, row6);
    EXPECT_EQ(f.ranges(), "3:6");
    const ImVec2 col_c(f.centre("C1").x, g.cells.y0 - 5);
    const ImVec2 col_e(f.centre("E1").x, g.cells.y0 - 5);
    f.drag_to(col_c, col_e);
    EXPECT_EQ(f.ranges(), "C:E");
    f.click_at(ImVec2(f.centre("G1").x, g.cells.y0 - 5), shift());
    EXPECT_EQ(f.ranges(), "C:G");
    f.click_at(ImVec2(f.centre("B1").x, g.cells.y0 - 5), ctrl());
    EXPECT_EQ(f.ranges(), "C:G,B:B");
}

TEST(GridInteract, PointingInAFormulaInsertsReferences) {
    PointerFixture f;
    f.select("A1");
    f.app.begin_cell_edit(std::string("="), false);
    f.click_cell("C3");
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=C3");
    EXPECT_EQ(f.ranges(), "A1");  // pointing leaves the selection alone

    f.app.cell_edit->text = "=A1+";
    f.app.cell_edit->caret = 4;
    f.app.cell_edit->reference_span.reset();
    f.click_cell("D4");
    EXPECT_EQ(f.app.cell_edit->text, "=A1+D4");
    f.click_cell("F6", shift());
    EXPECT_EQ(f.app.cell_edit->text, "=A1+D4:F6");
    f.click_cell("H2", ctrl());
    EXPECT_EQ(f.app.cell_edit->text, "=A1+D4:F6,H2");
    // Dragging widens the pointed range.
    f.drag_to(f.centre("B2"), f.centre("C5"));
    EXPECT_EQ(f.app.cell_edit->text, "=A1+D4:F6,B2:C5");
    // A row heading points a whole row.
    f.app.cell_edit->text = "=SUM(";
    f.app.cell_edit->caret = 5;
    f.app.cell_edit->reference_span.reset();
    f.click_at(ImVec2(f.geometry().cells.x0 - 10, f.centre("A5").y));
    EXPECT_EQ(f.app.cell_edit->text, "=SUM(5:5");
    f.click_at(ImVec2(f.geometry().cells.x0 - 10, f.centre("A8").y), shift());
    EXPECT_EQ(f.app.cell_edit->text, "=SUM(5:8");
}

TEST(GridInteract, PointingFromAnotherSheetNamesTheShownSheet) {
    PointerFixture f;
    engine::Document& doc = **f.app.engine->active_document();
    ASSERT_TRUE(doc.workbook_mut().add_sheet("My Data"));
    f.app.begin_cell_edit(std::string("="), false);
    doc.set_active_sheet(1);
    f.frames(2);
    f.click_cell("B2");
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "='My Data'!B2");
}

TEST(GridInteract, AClickCommitsATextEditFirst) {
    PointerFixture f;
    f.select("A1");
    f.app.begin_cell_edit(std::string("hello"), false);
    f.click_cell("C2");
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.value("A1"), "hello");
    EXPECT_EQ(f.ranges(), "C2");
    // A refused entry keeps the edit and the selection.
    f.app.begin_cell_edit(std::string("=1+"), false);
    f.app.cell_edit->caret = 1;  // the caret does not follow the operator
    f.click_cell("E5");
    EXPECT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.ranges(), "C2");
}

TEST(GridInteract, SecondaryClickSelectsOutsideAndRequestsAMenu) {
    PointerFixture f;
    f.drag_to(f.centre("B2"), f.centre("C3"));
    f.click_at(f.centre("C2"), {}, PointerButton::Secondary);
    EXPECT_EQ(f.ranges(), "B2:C3");
    ASSERT_TRUE(f.app.cell_menu);
    EXPECT_FLOAT_EQ(f.app.cell_menu->at.x, f.centre("C2").x);
    f.app.cell_menu.reset();
    f.click_at(f.centre("F8"), {}, PointerButton::Secondary);
    EXPECT_EQ(f.ranges(), "F8");
    EXPECT_TRUE(f.app.cell_menu);
    const ImVec2 col_d(f.centre("D1").x, f.geometry().cells.y0 - 5);
    f.click_at(col_d, {}, PointerButton::Secondary);
    EXPECT_EQ(f.ranges(), "D:D");
    ASSERT_TRUE(f.app.header_menu);
    EXPECT_TRUE(f.app.header_menu->columns);
}

// A click on a check box cell of a protected sheet flips nothing and says
// why.
TEST(GridInteract, ACheckBoxTheSheetProtectsIsRefusedWithItsMessage) {
    PointerFixture f;
    f.run("insert.checkbox", Json{{"range", "B2"}});
    f.run("review.protectSheet", Json::object());
    f.frame();
    const Json before = f.value("B2");
    f.click_cell("B2");
    ASSERT_TRUE(f.app.message_box) << "the refusal was not shown";
    EXPECT_NE(f.app.message_box->text.find("protected"), std::string::npos)
        << f.app.message_box->text;
    EXPECT_EQ(f.value("B2"), before);
}

// A click on a link to a place in the workbook goes there; a link to a
// sheet or a name the workbook lacks stays put and says why.
TEST(GridInteract, ALinkToAPlaceGoesThereOrSaysItIsNotValid) {
    struct Case {
        const char* target;
        const char* selected;  // empty: refused
    };
    for (const Case& c : {Case{"Sheet1!C3", "C3"}, Case{"#Totals", "E5"}, Case{"Sheet9!A1", ""},
                          Case{"NoSuchName", ""}, Case{"Sheet1!Total", ""}}) {
        SCOPED_TRACE(c.target);
        PointerFixture f;
        f.run("formulas.defineName", Json{{"name", "Totals"}, {"refersTo", "=Sheet1!$E$5"}});
        f.run("insert.link", Json{{"cell", "B2"}, {"target", c.target}});
        f.frame();
        f.click_cell("B2");
        if (*c.selected) {
            EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
            EXPECT_EQ(f.ranges(), c.selected);
        } else {
            ASSERT_TRUE(f.app.message_box) << "the refusal was not shown";
            EXPECT_EQ(f.app.message_box->text, "Reference isn't valid.");
            EXPECT_EQ(f.ranges(), "B2");
        }
    }
}

TEST(GridInteract, TwoQuickClicksOnACellBeginItsEdit) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "41"}});
    f.click_cell("B2");
    EXPECT_FALSE(f.app.cell_edit);
    f.click_cell("B2");
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "41");
    EXPECT_FALSE(f.app.last_click);
}

// A click on something else between two quick clicks on one cell (a
// pop-up's button, the ribbon) makes the second a click of its own.
TEST(GridInteract, AClickElsewhereBetweenTwoClicksOnACellIsNoDoubleClick) {
    PointerFixture f;
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "41"}});
    f.click_cell("B2");
    f.click_at(ImVec2(-40, -40));
    f.click_cell("B2");
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.active_cell(), "B2");
}

TEST(GridInteract, AnOutlineButtonTakesThePressAndAClickRunsItsCommand) {
    PointerFixture f;
    for (std::uint32_t r = 1; r <= 4; ++r) f.sheet_mut().rows.write()[r].outline = 1;
    f.frame();
    const OutlineLayout layout = layout_outline(f.geometry(), f.sheet());
    ASSERT_FALSE(layout.buttons.empty());
    const OutlineButton level = layout.buttons[0];
    const ImVec2 on((level.rect.x0 + level.rect.x1) / 2, (level.rect.y0 + level.rect.y1) / 2);
    std::vector<std::string> sent;
    f.app.dispatch_observer = [&](const std::string& id, const Json&) { sent.push_back(id); };
    const std::string before = f.ranges();

    // A drag that starts on the button does nothing at all.
    f.drag_to(on, f.centre("C6"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(f.ranges(), before);

    f.click_at(on);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], outline_button_command(level).first);
    EXPECT_EQ(f.ranges(), before);
}

TEST(GridInteract, AFilterButtonOpensItsColumnsDropdownInsteadOfSelecting) {
    PointerFixture f;
    f.sheet_mut().autofilter.write() =
        model::AutoFilter{RangeRef{CellRef{2, 1}, CellRef{50, 3}}, {}};
    f.frame();
    // The header cell away from its button is selected as any cell.
    const ScreenRect cell = f.rect("C3");
    f.click_at(ImVec2(cell.x0 + 3, (cell.y0 + cell.y1) / 2));
    EXPECT_EQ(f.ranges(), "C3");
    EXPECT_FALSE(f.app.filter_dropdown);

    f.click_cell("A1");
    const ScreenRect b = filter_button_rect(f.geometry(), f.sheet(), 2, 2);
    ASSERT_GT(b.x1 - b.x0, 0);
    f.press(ImVec2((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2));
    f.release(ImVec2((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2));
    ASSERT_TRUE(f.app.filter_dropdown);
    EXPECT_EQ(f.app.filter_dropdown->col, 2u);
    EXPECT_EQ(f.app.filter_dropdown->header_row, 2u);
    EXPECT_EQ(f.ranges(), "A1");
}

}  // namespace
}  // namespace calvix::ui::grid::test
