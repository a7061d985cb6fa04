// The cell edit field in the program's panels: function candidates and
// their popup, value AutoComplete, line breaks, F4, the field's own undo,
// Spanish candidates, and the formula bar's expand shortcut.
#include "ui/formula_bar/cell_edit_field.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/app_state/app_contexts.h"
#include "ui/app_state/formula_bar_context.h"
#include "ui/formula_bar/app_formula_bar_services.h"
#include "ui/formula_bar/formula_bar_row.h"
#include "ui/grid/keyboard/tests/editing_fixture.h"
#include "ui/toolkit/program_ids.h"

namespace calvix::ui::grid::test {
namespace {

using toolkit::Key;
using toolkit::Modifiers;

constexpr Modifiers kCtrl{false, true, false, false, true};
constexpr Modifiers kCtrlShift{false, true, true, false, true};
constexpr Modifiers kAlt{true, false, false, false, false};

TEST(CellEditField, CandidatesFollowTheTypingAndTabAcceptsOne) {
    EditingFixture f;
    // The first character starts the edit; the field takes the rest.
    for (const char* c : {"=", "S", "U"}) f.type(c);
    ASSERT_TRUE(f.app.cell_edit);
    const auto& c = f.app.cell_edit->candidates;
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), "SUBSTITUTE");
    EXPECT_LE(c.size(), 12u);
    f.type("M");
    EXPECT_EQ(f.app.cell_edit->candidates.front(), "SUM");
    f.press(Key::Tab);
    EXPECT_EQ(f.editor_text(), "=SUM(");
    EXPECT_EQ(f.mode(), "Enter");
    f.type("1,2");
    f.press(Key::Enter);
    EXPECT_EQ(f.value("A1"), 3);
}

TEST(CellEditField, SpanishEditsOfferSpanishNames) {
    EditingFixture f;
    f.app.ui_state.language = 1;
    for (const char* c : {"=", "S", "U"}) f.type(c);
    ASSERT_TRUE(f.app.cell_edit);
    const auto& c = f.app.cell_edit->candidates;
    EXPECT_NE(std::find(c.begin(), c.end(), "SUMA"), c.end());
    EXPECT_EQ(std::find(c.begin(), c.end(), "SUM"), c.end());
}

TEST(CellEditField, AutoCompleteProposesAndBackspaceDropsOnlyTheProposal) {
    EditingFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "apple"}});
    f.select("A2");
    f.type("a");
    f.type("p");
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->suggestion, "apple");
    f.press(Key::Backspace);
    EXPECT_EQ(f.editor_text(), "ap");
    EXPECT_FALSE(f.app.cell_edit->suggestion);
    // Deleting never proposes; typing again does, and Enter takes it.
    f.press(Key::Backspace);
    EXPECT_FALSE(f.app.cell_edit->suggestion);
    f.type("p");
    f.press(Key::Enter);
    EXPECT_EQ(f.value("A2"), "apple");
}

TEST(CellEditField, AltEnterBreaksTheLineAndF4CyclesTheReference) {
    EditingFixture f;
    f.type("a");
    f.press(Key::Enter, kAlt);
    f.type("b");
    EXPECT_EQ(f.editor_text(), "a\nb");
    f.press(Key::Enter);
    EXPECT_EQ(f.value("A1"), "a\nb");

    f.select("C1");
    f.type("=A1");
    f.press(static_cast<Key>(static_cast<int>(Key::F1) + 3));
    EXPECT_EQ(f.editor_text(), "=$A$1");
    f.press(static_cast<Key>(static_cast<int>(Key::F1) + 3));
    EXPECT_EQ(f.editor_text(), "=A$1");
}

TEST(CellEditField, TheFieldsOwnUndoTakesBackTyping) {
    EditingFixture f;
    f.type("x");
    f.type("y");
    EXPECT_EQ(f.editor_text(), "xy");
    f.press(Key::Z, kCtrl);
    EXPECT_EQ(f.editor_text(), "x");
    f.press(Key::Y, kCtrl);
    EXPECT_EQ(f.editor_text(), "xy");
    // Shift+Home selects back to the start; typing replaces the selection.
    f.press(Key::Home, Modifiers{false, false, true, false, false});
    f.type("z");
    EXPECT_EQ(f.editor_text(), "z");
}

TEST(CellEditField, CtrlShiftUExpandsTheFormulaBar) {
    EditingFixture f;
    f.type("1");
    f.press(Key::U, kCtrlShift);
    EXPECT_TRUE(f.app.ui_state.formula_bar_expanded);
    EXPECT_EQ(f.editor_text(), "1");
}

TEST(CellEditField, NoEditDrawsNothing) {
    EditingFixture f;
    f.context.begin_frame({});
    ImGui::Begin("probe");
    const EditFieldResult r =
        cell_edit_field(formula_bar_context(f.app, AppFormulaBarServices(f.app)), f.context,
                        ids::kCellEditor, family_font("ui", 13), false, 100, 20);
    ImGui::End();
    f.context.end_frame();
    EXPECT_EQ(r.rows, 0u);
    EXPECT_FALSE(r.caret);
}

}  // namespace
}  // namespace calvix::ui::grid::test

namespace calvix::ui::grid::test {
namespace {

// Where the formula bar's field box lay in the last frame.
ImVec2 bar_field(EditingFixture& f) {
    const auto layout =
        f.context.memory().get<FormulaBarLayout>(toolkit::id_of("formula_bar.layout"));
    EXPECT_TRUE(layout);
    const BarRect r = layout ? layout->editor_rect : BarRect{};
    return ImVec2(r.min.x + 20, (r.min.y + r.max.y) / 2);
}

TEST(CellEditField, AClickIntoTheBarMovesTheEditThere) {
    EditingFixture f;
    f.type("1");
    f.type("2");
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_FALSE(f.app.cell_edit->in_formula_bar);
    EXPECT_EQ(f.mode(), "Enter");
    const ImVec2 at = bar_field(f);
    f.click(at);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_TRUE(f.app.cell_edit->in_formula_bar);
    EXPECT_EQ(f.mode(), "Edit");
    // The arrows now move the caret instead of entering.
    f.press(Key::ArrowLeft);
    ASSERT_TRUE(f.app.cell_edit);
    f.type("x");
    EXPECT_EQ(f.editor_text(), "1x2");
    f.press(Key::Enter);
    EXPECT_EQ(f.value("A1"), "1x2");
}

TEST(CellEditField, AClickOnTheBarsTextStartsAnEditThere) {
    EditingFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=1+2"}});
    f.frame();
    const ImVec2 at = bar_field(f);
    f.click(at);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_TRUE(f.app.cell_edit->in_formula_bar);
    EXPECT_EQ(f.editor_text(), "=1+2");
    f.press(Key::Escape);
    EXPECT_FALSE(f.app.cell_edit);
}

}  // namespace
}  // namespace calvix::ui::grid::test

namespace calvix::ui::grid::test {
namespace {

// The name box takes the keyboard while it is typed in: the grid starts no
// edit, and its Enter goes to the typed place without moving on.
TEST(NameBox, TypingAReferenceAndEnterGoesThere) {
    EditingFixture f;
    const auto layout =
        f.context.memory().get<FormulaBarLayout>(toolkit::id_of("formula_bar.layout"));
    ASSERT_TRUE(layout);
    const BarRect box = layout->name_box_rect;
    const ImVec2 at((box.min.x + box.max.x) / 2 - 10, (box.min.y + box.max.y) / 2);
    f.click(at);
    f.type("B12");
    EXPECT_FALSE(f.app.cell_edit);
    f.press(Key::Enter);
    EXPECT_EQ(f.active_cell(), "B12");
    EXPECT_FALSE(f.app.message_box);
    // The grid has the keyboard again.
    f.type("5");
    EXPECT_EQ(f.editor_text(), "5");
}

}  // namespace
}  // namespace calvix::ui::grid::test
