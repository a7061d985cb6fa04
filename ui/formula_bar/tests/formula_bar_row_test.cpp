// The formula bar's row: its buttons while editing and while not, a click
// into the text box starting an edit in the bar, cells of a spill range,
// and the line counts it reports.
#include "ui/formula_bar/formula_bar_row.h"

#include <gtest/gtest.h>

#include "core/cell_ref.h"
#include "model/sheet.h"
#include "model/workbook.h"
#include "ui/app/tests/bar_fixture.h"
#include "ui/app_state/names.h"

namespace calvix::ui::test {
namespace {

struct FormulaBarFixture : BarFixture {
    FormulaBarLayout layout;
    float height = 40;
    float row_height = 13;

    FormulaBarFixture() {
        draw = [this] {
            ImGui::BeginChild("formula_bar", ImVec2(0, height));
            formula_bar_row(context, app, theme::Palette::light(), family_font("ui", 13),
                            row_height, layout);
            ImGui::EndChild();
        };
        frame();
    }
    ImVec2 cancel() const { return ImVec2(layout.buttons_rect.min.x + 11, 20); }
    ImVec2 enter() const { return ImVec2(layout.buttons_rect.min.x + 22 + 4 + 11, 20); }
    ImVec2 insert_function() const { return ImVec2(layout.buttons_rect.max.x - 13, 20); }
    ImVec2 text_box() const {
        return ImVec2(layout.editor_rect.max.x - 10, layout.editor_rect.max.y - 5);
    }
    ImVec2 expand() const { return ImVec2(layout.editor_rect.max.x + 4 + 10, 20); }
    Json value(const std::string& cell) {
        Json r = run("cell.get", Json{{"cell", cell}});
        return r.contains("value") ? r["value"] : r;
    }
};

TEST(FormulaBarRow, TheRowsBudgetLeavesTwentyFourPixelsForTheExpandButton) {
    FormulaBarFixture f;
    EXPECT_FLOAT_EQ(f.layout.buttons_rect.max.x - f.layout.buttons_rect.min.x,
                    22 + 4 + 22 + 4 + 26);
    EXPECT_FLOAT_EQ(f.layout.editor_rect.min.x, f.layout.buttons_rect.max.x + 4);
    // The panel's content width is that of the window less its padding.
    EXPECT_FLOAT_EQ(f.layout.editor_rect.max.x, 1440 - 8 - 24);
    EXPECT_FLOAT_EQ(f.layout.editor_rect.max.y - f.layout.editor_rect.min.y, 40);
}

TEST(FormulaBarRow, CancelAndEnterDoNothingWithoutAnEditButInsertFunctionOpensItsDialog) {
    FormulaBarFixture f;
    f.click(f.cancel());
    f.click(f.enter());
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_FALSE(f.app.message_box);
    f.click(f.insert_function());
    ASSERT_TRUE(f.app.message_box);
    EXPECT_NE(f.app.message_box->text.find("\"insertFunction\""), std::string::npos);
}

TEST(FormulaBarRow, CancelDropsTheEditAndEnterEntersItWithoutMoving) {
    FormulaBarFixture f;
    f.app.begin_cell_edit("12", false);
    f.frame();
    f.click(f.cancel());
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Ready);
    EXPECT_TRUE(f.value("A1").is_null());

    f.app.begin_cell_edit("12", false);
    f.frame();
    f.click(f.enter());
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.value("A1"), Json(12));
    EXPECT_EQ((*f.app.engine->active_document())->selection.active.to_a1(), "A1");
}

TEST(FormulaBarRow, AClickInTheTextBoxEditsInTheBarExceptInsideASpillRange) {
    FormulaBarFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=SEQUENCE(3)"}});
    // The anchor shows its formula and takes the click.
    f.frame();
    EXPECT_EQ(formula_bar_text(f.app), "=SEQUENCE(3)");
    EXPECT_FALSE(active_cell_spilled(f.app));
    f.click(f.text_box());
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_TRUE(f.app.cell_edit->in_formula_bar);
    f.app.cancel_cell_edit();

    // A cell of the spill range is dimmed and ignores the click.
    f.run("selection.set", Json{{"range", "A2"}});
    f.frame();
    ASSERT_TRUE(active_cell_spilled(f.app));
    f.click(f.text_box());
    EXPECT_FALSE(f.app.cell_edit);
}

TEST(FormulaBarRow, LineCountsAreAtLeastOne) {
    FormulaBarFixture f;
    EXPECT_EQ(f.layout.line_count, 1u);
    EXPECT_EQ(f.layout.visible_lines, 2u);  // (40 - 6) / 13
    f.row_height = 1000;
    f.frame();
    EXPECT_EQ(f.layout.visible_lines, 1u);
    f.row_height = 0;  // 34 / 0: too large, saturates
    f.frame();
    EXPECT_GT(f.layout.visible_lines, 1000u);

    f.row_height = 13;
    std::string long_text(400, 'x');
    f.run("cell.set", Json{{"cell", "A1"}, {"input", long_text}});
    f.frame();
    EXPECT_GT(f.layout.line_count, 1u);
}

// A selected cell holding megabytes of text is laid out by its beginning
// only: its line count is that of its first 128 KiB, not of the whole.
TEST(FormulaBarRow, ASelectedCellOfMegabytesIsLaidOutByItsBeginning) {
    FormulaBarFixture f;
    std::string huge;
    while (huge.size() < 4 * 1024 * 1024) huge += "word é ";
    const std::string beginning = huge.substr(0, 128 * 1024);
    f.run("cell.set", Json{{"cell", "A1"}, {"input", huge}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", beginning}});
    f.run("selection.set", Json{{"cell", "A2"}});
    f.frame();
    const std::size_t lines_of_beginning = f.layout.line_count;
    EXPECT_GT(lines_of_beginning, 100u);
    f.run("selection.set", Json{{"cell", "A1"}});
    f.frame();
    EXPECT_EQ(f.layout.line_count, lines_of_beginning);
}

TEST(FormulaBarRow, TheExpandButtonFlipsTheSetting) {
    FormulaBarFixture f;
    f.click(f.expand());
    EXPECT_TRUE(f.app.ui_state.formula_bar_expanded);
    f.frames_apart();
    f.click(f.expand());
    EXPECT_FALSE(f.app.ui_state.formula_bar_expanded);
}

}  // namespace
}  // namespace calvix::ui::test

namespace calvix::ui::test {
namespace {

// What the bar shows for the active cell: a merged area's first cell, a
// picture's alternative text, a spill range's anchor formula, hidden
// formulas on a protected sheet, array formulas in braces and the Spanish
// form of a formula.
TEST(FormulaBarText, ShowsTheActiveCellsContentAsTheInterfaceHasIt) {
    FormulaBarFixture f;
    auto doc = f.app.engine->active_document();
    const auto sheet = [&]() -> model::Sheet& { return (*doc)->workbook_mut().sheet_mut(0); };
    const auto at = [&](const std::string& cell) {
        f.run("selection.set", Json{{"cell", cell}});
        return formula_bar_text(f.app);
    };
    f.run("cell.set", Json{{"cell", "B2"}, {"input", "merged"}});
    sheet().merges.write().push_back(*parse_range_ref("B2:D4"));
    EXPECT_EQ(at("C3"), "merged");

    (void)sheet().set_cell_picture(
        9, 0, model::CellPicturePtr::make(model::CellPicture{{}, "image/png", "Logo"}));
    (void)sheet().set_cell_picture(
        10, 0, model::CellPicturePtr::make(model::CellPicture{{}, "image/png", ""}));
    EXPECT_EQ(at("A10"), "Picture: Logo");
    EXPECT_EQ(at("A11"), "Picture in cell");

    f.run("cell.set", Json{{"cell", "F1"}, {"input", "=SEQUENCE(3)"}});
    EXPECT_EQ(at("F2"), "=SEQUENCE(3)");
    f.run("cell.set", Json{{"cell", "G1"}, {"input", "=SUM(A1:A3*B1:B3)"}, {"array", true}});
    EXPECT_EQ(at("G1"), "{=SUM(A1:A3*B1:B3)}");
    f.run("cell.set", Json{{"cell", "H1"}, {"input", "=SUM(A1,2.5)"}});
    f.app.ui_state.language = kSpanish;
    EXPECT_EQ(at("H1"), "=SUMA(A1;2,5)");
    f.app.ui_state.language = 0;

    // A formula whose style hides it shows nothing while the sheet is protected.
    model::Style hidden;
    hidden.protection.hidden = true;
    const std::uint32_t style = (*doc)->workbook_mut().styles.write().intern(hidden);
    f.run("cell.set", Json{{"cell", "J1"}, {"input", "7"}});
    (void)sheet().set_cell_style(0, 7, style);
    (void)sheet().set_cell_style(0, 9, style);
    EXPECT_EQ(at("H1"), "=SUM(A1,2.5)");
    EXPECT_EQ(at("J1"), "7") << f.run("cell.get", Json{{"cell", "J1"}}).dump();
    model::SheetProtection protection;
    protection.select_locked = protection.select_unlocked = true;
    sheet().protection.write() = protection;
    EXPECT_EQ(at("H1"), "");
    EXPECT_EQ(at("J1"), "7");
}

}  // namespace
}  // namespace calvix::ui::test
