// The grid's keys with the cell edit field: typing starts an edit, Enter,
// Tab and the arrows enter and move, F2 edits the cell's content, Escape
// cancels, a refused entry keeps the edit open, and the Ctrl shortcuts
// take their commands.
#include "ui/grid/keyboard/grid_keys.h"

#include <gtest/gtest.h>

#include "engine/engine_access.h"
#include "model/objects/chart.h"
#include "model/objects/picture.h"
#include "model/objects/shape.h"
#include "model/workbook.h"
#include "ui/app_state/object_selection.h"
#include "ui/grid/keyboard/tests/editing_fixture.h"

namespace calvix::ui::grid::test {
namespace {

using toolkit::Key;
using toolkit::Modifiers;

// The fields are positional: the first is Alt, the second Ctrl and the third Shift. Each mask in
// these tests that sets Ctrl sets the fifth field too, so a new Ctrl mask should set both.
constexpr Modifiers kShift{false, false, true, false, false};
constexpr Modifiers kCtrl{false, true, false, false, true};
constexpr Modifiers kAlt{true, false, false, false, false};

// The text arrives as a text event with no key press, and that alone opens the edit. The status
// mode runs from Enter while typing to Ready once the entry is stored.
TEST(GridKeys, TypingAFormulaAndEnterEntersItAndMovesDown) {
    EditingFixture f;
    f.type("=1+2");
    EXPECT_EQ(f.editor_text(), "=1+2");
    EXPECT_EQ(f.mode(), "Enter");
    f.press(Key::Enter);
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.value("A1"), 3);
    EXPECT_EQ(f.active_cell(), "A2");
    EXPECT_EQ(f.mode(), "Ready");
}

// F2 must load the formula, not the shown value 3. The added 9 lands at the end, so the caret
// starts after the last character; had Escape stored the text, A1 would be 30.
TEST(GridKeys, F2ShowsTheFormulaAndEscapeCancels) {
    EditingFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=1+2"}});
    f.press(Key::F2);
    EXPECT_EQ(f.editor_text(), "=1+2");
    EXPECT_EQ(f.mode(), "Edit");
    f.type("9");
    EXPECT_EQ(f.editor_text(), "=1+29");
    f.press(Key::Escape);
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.value("A1"), 3);
    EXPECT_EQ(f.mode(), "Ready");
}

// "=1+" lacks an operand, so the entry is refused. The text stays for correction, and the mode
// changes from Enter to Edit, so the refusal also changes how the open edit is reported.
TEST(GridKeys, ARefusedEntryKeepsTheEditOpenWithTheMessage) {
    EditingFixture f;
    f.type("=1+");
    f.press(Key::Enter);
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.editor_text(), "=1+");
    EXPECT_TRUE(f.app.message_box);
    EXPECT_EQ(f.mode(), "Edit");
}

// Nothing is typed here: the column is remembered by plain Tab moves as well. B2 goes to C2 and
// D2, then Enter lands on B3, where a plain move down from D2 would give D3.
TEST(GridKeys, TabTabEnterReturnsToTheColumnWhereTheTabsBegan) {
    EditingFixture f;
    f.select("B2");
    f.press(Key::Tab);
    f.press(Key::Tab);
    EXPECT_EQ(f.active_cell(), "D2");
    f.press(Key::Enter);
    EXPECT_EQ(f.active_cell(), "B3");
}

TEST(GridKeys, TypedEntriesFollowTheEnterAndTabDirections) {
    struct Case {
        Key key;
        Modifiers mods;
        const char* lands;
    };
    // Arrows enter the value and move because "7" is not a formula waiting for a reference;
    // ArrowsPointWhileTheFormulaTakesAReference shows the other case.
    for (const Case& c : {Case{Key::Enter, {}, "C4"}, Case{Key::Enter, kShift, "C2"},
                          Case{Key::Tab, {}, "D3"}, Case{Key::Tab, kShift, "B3"},
                          Case{Key::ArrowRight, {}, "D3"}, Case{Key::ArrowUp, {}, "C2"}}) {
        // Each case gets its own App, so a Tab column remembered in one case cannot change where
        // Enter lands in another.
        EditingFixture f;
        f.select("C3");
        f.type("7");
        f.press(c.key, c.mods);
        EXPECT_EQ(f.value("C3"), 7) << c.lands;
        EXPECT_EQ(f.active_cell(), c.lands);
    }
}

// After the open bracket a reference may follow, so the arrow writes one instead of entering the
// cell. Down from B2 gives B3; Shift+Down then replaces that text with B3:B4 rather than adding a
// second reference. The active cell stays at B2, where the formula will be stored.
TEST(GridKeys, ArrowsPointWhileTheFormulaTakesAReference) {
    EditingFixture f;
    f.select("B2");
    f.type("=SUM(");
    f.press(Key::ArrowDown);
    EXPECT_EQ(f.editor_text(), "=SUM(B3");
    EXPECT_EQ(f.mode(), "Point");
    f.press(Key::ArrowDown, kShift);
    EXPECT_EQ(f.editor_text(), "=SUM(B3:B4");
    EXPECT_EQ(f.active_cell(), "B2");
}

TEST(GridKeys, UndoRedoAndArrowNavigation) {
    EditingFixture f;
    f.type("5");
    f.press(Key::Enter);
    EXPECT_EQ(f.value("A1"), 5);
    f.press(Key::Z, kCtrl);
    EXPECT_EQ(f.value("A1"), nullptr);
    f.press(Key::Y, kCtrl);
    EXPECT_EQ(f.value("A1"), 5);
    // Selecting A1 outright frees the steps below from wherever undo and redo left the selection.
    f.select("A1");
    f.press(Key::ArrowRight);
    // Shift moves the far end of the range only: the active cell stays at B1 while the selection
    // grows to B1:B2.
    f.press(Key::ArrowDown, kShift);
    EXPECT_EQ(f.active_cell(), "B1");
    auto doc = f.app.engine->active_document();
    // Stops the test unless there is exactly one range, since the next line indexes it.
    ASSERT_EQ((*doc)->selection.ranges.size(), 1u);
    EXPECT_EQ((*doc)->selection.ranges[0].to_a1(), "B1:B2");
}

// A tab character that comes as text must neither open an edit nor be held back for the next one:
// the later "a" is the whole text, with the caret at 1, just behind it.
TEST(GridKeys, ControlCharactersDoNotStartAnEdit) {
    EditingFixture f;
    f.type("\t");
    EXPECT_FALSE(f.app.cell_edit);
    f.type("a");
    EXPECT_EQ(f.editor_text(), "a");
    EXPECT_EQ(f.app.cell_edit->caret, 1u);
}

// With A1:A2 selected, Backspace only clears. With one cell it clears at once, before anything is
// entered, and then opens an edit.
TEST(GridKeys, BackspaceClearsAndOpensAnEmptyEditOnlyOnOneCell) {
    EditingFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"input", "2"}});
    f.select("A1:A2");
    f.press(Key::Backspace);
    EXPECT_EQ(f.value("A1"), nullptr);
    EXPECT_FALSE(f.app.cell_edit);
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
    f.select("A1");
    f.press(Key::Backspace);
    EXPECT_EQ(f.value("A1"), nullptr);
    EXPECT_EQ(f.editor_text(), "");
}

TEST(GridKeys, CtrlShiftSemicolonTakesTheTimeFromTheClock) {
    EditingFixture f;
    // 13:05 local time on a day in 2026; the handler is run in a frame of
    // its own with that clock.
    const double day = 20733 - 25569;
    // 13:05 is minute 785 of the day's 1440. As a fraction of 86,400,000 ms that is 47,100,000 ms
    // past midnight, which the handler must format as 1:05 PM.
    const FixedClock clock((day + (13 * 60 + 5) / 1440.0) * 86'400'000.0);
    toolkit::RawInput input;
    // Only the key press is sent, without a text event, so the text in the edit can come from
    // nowhere but the shortcut.
    input.events = {toolkit::KeyEvent{Key::Semicolon, std::nullopt, true, false,
                                      Modifiers{false, true, true, false, true}}};
    f.context.begin_frame(std::move(input));
    // The handler reads its keys from the frame in progress, so the call has to stand between
    // begin_frame and end_frame. Calling it directly is what lets the test pass its own clock.
    grid_keys(keys_context(f.grid()), f.context, f.geometry(), f.sheet(), clock);
    f.context.end_frame();
    EXPECT_EQ(f.editor_text(), "1:05 PM");
    // "1:05 PM" has seven characters: the caret stands at the end, ready for more typing.
    EXPECT_EQ(f.app.cell_edit->caret, 7u);
}

TEST(GridKeys, KeysTakeTheirCommandRoads) {
    EditingFixture f;
    std::vector<std::string> seen;
    // Records the id of each dispatched command in order; the list is compared as a whole below,
    // so an extra or repeated command fails the test as well.
    f.app.dispatch_observer = [&](const std::string& id, const Json&) { seen.push_back(id); };
    // A plain Space on an ordinary cell starts nothing and runs nothing.
    f.frame({toolkit::KeyEvent{Key::Space, std::nullopt, true, false, {}}});
    f.frame();
    EXPECT_TRUE(seen.empty());
    auto doc = f.app.engine->active_document();
    model::Workbook& book = (*doc)->workbook_mut();
    // Styles column A, index 0, by writing to the workbook directly instead of running a command.
    // A1 has no style of its own, so the column's "checkbox" code decides and Space becomes a
    // toggle.
    book.sheet_mut(0).cols.write()[0].style = book.styles.write().with_num_fmt_text(0, "checkbox");
    f.frame(
        {toolkit::KeyEvent{Key::Space, std::nullopt, true, false, {}}, toolkit::TextEvent{" "}});
    f.frame();
    EXPECT_FALSE(f.app.cell_edit);
    // The function keys follow one another in the enum, so F1 + 8 is F9.
    f.press(static_cast<Key>(static_cast<int>(Key::F1) + 8));
    f.press(Key::PageDown, kCtrl);
    f.press(Key::Delete);
    // Space appears once, as the toggle. The text event sent with it must be swallowed, or it
    // would open an edit holding a blank.
    EXPECT_EQ(seen, (std::vector<std::string>{"cell.toggleCheckbox", "formulas.calculateNow",
                                              "sheet.next", "edit.clearContents"}));
    EXPECT_FALSE(f.app.cell_edit);
}

// The formula keys of the keyboard map change the workbook: Alt+= totals the
// numbers above, Ctrl+Shift+F3 names the column under its label, and F9,
// Shift+F9 and Ctrl+Alt+F9 bring a manual workbook's stale value up to date.
TEST(GridKeys, FormulaKeysChangeTheWorkbook) {
    constexpr Key kF3 = static_cast<Key>(static_cast<int>(Key::F1) + 2);
    constexpr Key kF9 = static_cast<Key>(static_cast<int>(Key::F1) + 8);
    constexpr Modifiers kCtrlShift{false, true, true, false, true};
    constexpr Modifiers kCtrlAlt{true, true, false, false, true};
    {
        EditingFixture f;
        for (const auto& [cell, input] : {std::pair{"A1", "Price"}, {"A2", "2"}, {"A3", "5"}})
            f.run("cell.set", Json{{"cell", cell}, {"input", input}});
        f.select("A4");
        f.press(Key::Equals, kAlt);
        // The sum starts at A2 because the text in A1 ends the run of numbers above A4. The key
        // enters the formula straight away, so the value 2 + 5 = 7 is there without Enter.
        EXPECT_EQ(f.run("cell.get", Json{{"cell", "A4"}})["input"], "=SUM(A2:A3)");
        EXPECT_EQ(f.value("A4"), 7);
        EXPECT_FALSE(f.app.message_box);

        // The top cell of the selection supplies the name and the cells below it the range, so
        // "Price" refers to A2:A3 and leaves out its own label.
        f.select("A1:A3");
        f.press(kF3, kCtrlShift);
        const Json names = f.run("document.inspect")["names"];
        ASSERT_EQ(names.size(), 1u) << names.dump();
        EXPECT_EQ(names[0]["name"], "Price");
        EXPECT_EQ(names[0]["refersTo"], "=Sheet1!$A$2:$A$3");
    }
    struct Case {
        const char* keys;
        Modifiers modifiers;
    };
    for (const Case& c :
         {Case{"F9", {}}, Case{"Shift+F9", kShift}, Case{"Ctrl+Alt+F9", kCtrlAlt}}) {
        SCOPED_TRACE(c.keys);
        EditingFixture f;
        // Manual mode has to be on before the last change to A1, or B1 would be recalculated at
        // once and there would be nothing stale for the key to refresh.
        f.run("formulas.calculationOptions", Json{{"mode", "manual"}});
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "1"}});
        f.run("cell.set", Json{{"cell", "B1"}, {"input", "=A1*2"}});
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
        // B1 was worked out as 1*2 when it was entered and must still show 2 after A1 became 5;
        // the key then brings it to 10.
        ASSERT_EQ(f.value("B1"), 2) << "manual calculation leaves B1 stale";
        // Recalculating changes shown values, not the user's content, so it must not add an undo
        // step.
        const std::size_t undo = (*f.app.engine->active_document())->undo.size();
        f.press(kF9, c.modifiers);
        EXPECT_EQ(f.value("B1"), 10);
        EXPECT_EQ((*f.app.engine->active_document())->undo.size(), undo);
        EXPECT_FALSE(f.app.message_box);
    }
}

// Charts, images and shapes live in separate lists of the sheet. Each round fills one list with
// one object of id 7, so after Delete all three must be empty.
TEST(GridKeys, DeleteRemovesTheSelectedObjectAndLeavesTheCells) {
    for (const char* kind : {"chart", "image", "shape"}) {
        SCOPED_TRACE(kind);
        EditingFixture f;
        f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
        const std::string_view k = kind;
        if (k == "chart") f.sheet_mut().charts.write().push_back(model::Chart{.id = 7});
        if (k == "image") f.sheet_mut().images.write().push_back(model::Image{.id = 7});
        if (k == "shape") f.sheet_mut().shapes.write().push_back(model::Shape{.id = 7});
        select_object(f.app, 7);
        // A chart is also recorded in selected_chart; images and shapes are not. Delete has to
        // clear both records, as checked below.
        EXPECT_EQ(f.app.selected_chart.has_value(), k == "chart");
        f.frame();
        f.press(Key::Delete);
        EXPECT_TRUE(f.sheet_mut().charts->empty());
        EXPECT_TRUE(f.sheet_mut().images->empty());
        EXPECT_TRUE(f.sheet_mut().shapes->empty());
        EXPECT_FALSE(f.app.selected_chart);
        EXPECT_FALSE(f.app.selected_object);
        // A1 is the active cell, so it would be empty if Delete had also taken its usual road of
        // clearing the selected cells.
        EXPECT_EQ(f.value("A1"), 5);
        EXPECT_FALSE(f.app.message_box);
    }
}

TEST(GridKeys, NavigationKeysMoveTheSelection) {
    struct Case {
        Key key;
        Modifiers mods;
        const char* from;
        const char* lands;
    };
    // The lone value in C3 makes it the last used cell, which is where Ctrl+End goes. Home keeps
    // the row, and Up in row 1 stays put without showing a message.
    for (const Case& c : {Case{Key::Home, {}, "D5", "A5"}, Case{Key::Home, kCtrl, "D5", "A1"},
                          Case{Key::End, kCtrl, "A1", "C3"}, Case{Key::ArrowLeft, {}, "D5", "C5"},
                          Case{Key::ArrowUp, {}, "A1", "A1"}}) {
        EditingFixture f;
        f.run("cell.set", Json{{"cell", "C3"}, {"input", "1"}});
        f.select(c.from);
        f.press(c.key, c.mods);
        EXPECT_EQ(f.active_cell(), c.lands) << c.from << " → " << c.lands;
        EXPECT_FALSE(f.app.message_box);
    }
}

// Columns run leftwards on such a sheet, so Left moves to the next column, C3 to D3, and two
// Rights go back through C3 to B3.
TEST(GridKeys, RightToLeftSheetsSwapLeftAndRight) {
    EditingFixture f;
    f.sheet_mut().right_to_left = true;
    f.select("C3");
    f.press(Key::ArrowLeft);
    EXPECT_EQ(f.active_cell(), "D3");
    f.press(Key::ArrowRight);
    f.press(Key::ArrowRight);
    EXPECT_EQ(f.active_cell(), "B3");
}

TEST(GridKeys, HomeWithCtrlGoesToTheFirstCellAfterFrozenPanes) {
    EditingFixture f;
    // Two frozen rows and one frozen column leave B3 as the first cell that scrolls.
    f.freeze(2, 1);
    f.select("E9");
    f.press(Key::Home, kCtrl);
    EXPECT_EQ(f.active_cell(), "B3");
}

TEST(GridKeys, EnterWithACopyMarkPastesOnce) {
    EditingFixture f;
    std::vector<std::string> seen;
    f.app.dispatch_observer = [&](const std::string& id, const Json&) { seen.push_back(id); };
    // This is the interface's own mark, set by hand without a copy in the engine. Enter must drop
    // it even though the paste is refused, or each later Enter would try to paste again.
    f.app.documents.copy_mark = "x";
    f.press(Key::Enter);
    EXPECT_EQ(seen, std::vector<std::string>{"edit.paste"});
    EXPECT_FALSE(f.app.documents.copy_mark);
    // Nothing was copied in the engine: its refusal is shown; once it is
    // dismissed a second Enter moves down.
    f.app.message_box.reset();
    f.press(Key::Enter);
    EXPECT_EQ(f.active_cell(), "A2");
}

// A copy made by Ctrl+C (the engine's, which the marquee and the paste hint
// show) is pasted by Enter too, once: the second Enter moves down.
TEST(GridKeys, EnterAfterACopyPastesItOnceAndEndsCopyMode) {
    EditingFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=ROW()*10"}});
    f.run("edit.copy");
    // The copy command leaves the interface's mark unset, so the paste below can only come from
    // the engine's clipboard.
    ASSERT_FALSE(f.app.documents.copy_mark);
    f.select("C3");
    f.press(Key::Enter);
    // The formula is pasted, not its value: ROW()*10 gives 10 in A1 and 30 in row 3. The paste
    // uses up Enter, so the active cell stays at C3.
    EXPECT_EQ(f.value("C3"), 30);
    EXPECT_FALSE(engine::clipboard_held(*f.app.engine));
    EXPECT_EQ(f.active_cell(), "C3");
    f.press(Key::Enter);
    EXPECT_EQ(f.active_cell(), "C4");
    // A second paste would have left 40 here.
    EXPECT_TRUE(f.value("C4").is_null()) << f.value("C4");
}

// Esc ends copy mode: the engine's copy (the marquee's source) and the
// format painter's pick go; a second Esc sends nothing more.
TEST(GridKeys, EscapeCancelsTheCopy) {
    EditingFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "5"}});
    f.run("edit.copy");
    f.run("edit.formatPainter");
    ASSERT_TRUE(engine::clipboard_held(*f.app.engine));
    ASSERT_TRUE(engine::format_painter_loaded(*f.app.engine));
    std::vector<std::string> seen;
    // Set after the copy and the painter command, so that the list holds only what Escape sends.
    // One command has to end both, since a single id is expected for two key presses.
    f.app.dispatch_observer = [&](const std::string& id, const Json&) { seen.push_back(id); };
    f.press(Key::Escape);
    EXPECT_FALSE(engine::clipboard_held(*f.app.engine));
    EXPECT_FALSE(engine::format_painter_loaded(*f.app.engine));
    f.press(Key::Escape);
    EXPECT_EQ(seen, std::vector<std::string>{"edit.clearClipboard"});
}

// While the question waits, neither keys nor typed text reach the cells, and they are not saved
// up: after the reset one Down moves just one row, to A2.
TEST(GridKeys, AWaitingMacroQuestionTakesTheKeys) {
    EditingFixture f;
    f.app.editors.macro_question = MacroQuestion{};
    f.press(Key::ArrowDown);
    f.type("x");
    EXPECT_EQ(f.active_cell(), "A1");
    EXPECT_FALSE(f.app.cell_edit);
    f.app.editors.macro_question.reset();
    f.press(Key::ArrowDown);
    EXPECT_EQ(f.active_cell(), "A2");
}

TEST(GridKeys, AltDownOpensTheFilterDropDownOnAFilterButton) {
    EditingFixture f;
    (void)engine::run_command(*f.app.engine, "cell.set", Json{{"cell", "B2"}, {"input", "H"}});
    (void)engine::run_command(*f.app.engine, "cell.set", Json{{"cell", "B3"}, {"input", "1"}});
    (void)engine::run_command(*f.app.engine, "data.filter", Json{{"range", "B2:B3"}});
    f.select("B3");
    f.press(Key::ArrowDown, kAlt);
    EXPECT_FALSE(f.app.filter_dropdown);  // no button in a data cell
    f.select("B2");
    f.press(Key::ArrowDown, kAlt);
    ASSERT_TRUE(f.app.filter_dropdown);
    // Column and row count from 0, so B2 is 1 and 1.
    EXPECT_EQ(f.app.filter_dropdown->col, 1u);
    EXPECT_EQ(f.app.filter_dropdown->header_row, 1u);
    EXPECT_FALSE(f.app.filter_dropdown->place_at_cell);  // placed by the grid
    EXPECT_GT(f.app.filter_dropdown->at.y, 0.0f);
}

}  // namespace
}  // namespace calvix::ui::grid::test
