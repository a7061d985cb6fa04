// The cell edit's life: begun by typing or F2, entered by Enter or Tab,
// dropped by Escape, kept open when the entry is refused.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "engine/command_families/data/validation/validation_check.h"
#include "model/workbook.h"

namespace calvix::ui::test {
namespace {

TEST(CellEdit, TypingBeginsAnEditAndEnterEntersItAndMovesDown) {
    AppFixture f;
    f.frame(typed("4"));
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Enter);
    EXPECT_TRUE(f.app.cell_edit->typed);
    // An edit is open by now, so this text is added to it: "4" and "2" enter as 42.
    f.frame(typed("2"));
    f.frame(key(Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Ready);
    EXPECT_EQ(f.value("A1"), Json(42));
    EXPECT_EQ(f.active_cell(), "A2");
}

TEST(CellEdit, EscapeDropsTheEditAndWritesNothing) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "old"}});
    f.frame(typed("new"));
    ASSERT_TRUE(f.app.cell_edit);
    f.frame(key(Key::Escape));
    f.settle();
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ(f.value("A1"), Json("old"));
    EXPECT_EQ(f.active_cell(), "A1");
}

TEST(CellEdit, ARefusedFormulaKeepsTheEditOpenWithTheReason) {
    AppFixture f;
    f.frame(typed("=1+"));
    f.frame(key(Key::Enter));
    f.settle();
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=1+");
    // Typing begins an edit in Enter mode; the refusal changes it to Edit and leaves the text
    // there to be corrected.
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->title, "Tessary");
    // The engine's error text can carry a command prefix, which must not reach the box.
    EXPECT_EQ(f.app.message_box->text.find("command `"), std::string::npos);
    EXPECT_EQ(f.active_cell(), "A1");
    EXPECT_EQ(f.value("A1"), Json());

    // A file command must not run past the edit; the reason is not raised twice.
    const MessageBox shown = *f.app.message_box;
    // The open edit is entered before the save, so the same refusal comes back as the save's
    // error. dispatch then meets it again, and the comparison with the copy shows that the box
    // still holds the same message.
    auto saved = f.app.try_command("file.save", Json::object());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().text(), shown.text);
    f.app.dispatch("file.save", Json::object());
    EXPECT_EQ(*f.app.message_box, shown);
    EXPECT_TRUE(f.app.cell_edit);
}

// A1:A5 accept whole numbers from 1 to 10, with the alert given.
void whole_numbers_rule(AppFixture& f, model::ErrorStyle style, std::string title,
                        std::string message) {
    model::Validation rule;
    rule.ranges = {*parse_range_ref("A1:A5")};
    rule.kind = model::ValidationKind::Whole;
    rule.f1 = "1";
    rule.f2 = "10";
    rule.show_error = true;
    rule.error_style = style;
    rule.error_title = std::move(title);
    rule.error_message = std::move(message);
    // Replaces whatever rules the first sheet had, writing to the model directly instead of
    // running a command.
    auto doc = f.app.engine->active_document();
    (*doc)->workbook_mut().sheet_mut(0).validations.write() = {rule};
}

TEST(CellEdit, AStopRuleRefusesTheTypedTextAndShowsItsAlert) {
    struct Case {
        std::string title, message;
        MessageBox shown;
    };
    // The rule's own title and message are shown when it has them; empty ones fall back to the
    // program's title and the default validation text.
    const Case cases[] = {
        {"Numbers only", "Type 1 to 10.", {"Numbers only", "Type 1 to 10."}},
        {"", "", {"Tessary", std::string(engine::kDefaultValidationMessage)}},
    };
    for (const Case& c : cases) {
        AppFixture f;
        whole_numbers_rule(f, model::ErrorStyle::Stop, c.title, c.message);
        f.frame(typed("42"));
        f.frame(key(Key::Enter));
        f.settle();
        ASSERT_TRUE(f.app.cell_edit) << c.title;
        EXPECT_EQ(f.app.cell_edit->text, "42");
        EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(*f.app.message_box, c.shown);
        EXPECT_EQ(f.value("A1"), Json());
        EXPECT_EQ(f.active_cell(), "A1");

        // A value the rule accepts goes in.
        f.app.message_box.reset();
        // The refused edit is still open with "42". Escape has to drop it first, or the "7" would
        // go into that text instead of beginning a new edit.
        f.frame(key(Key::Escape));
        f.frame(typed("7"));
        f.frame(key(Key::Enter));
        f.settle();
        EXPECT_FALSE(f.app.cell_edit);
        // The box was cleared before the second entry, so this shows that 7 raised no alert.
        EXPECT_FALSE(f.app.message_box);
        EXPECT_EQ(f.value("A1"), Json(7));
    }
}

TEST(CellEdit, WarningAndInformationRulesEnterTheTextAndPostTheMessage) {
    // Both styles let 42 in although it is outside 1 to 10: the cell is written, the selection
    // moves on, and the rule's message comes as a toast, not as a box.
    for (const auto style : {model::ErrorStyle::Warning, model::ErrorStyle::Information}) {
        AppFixture f;
        whole_numbers_rule(f, style, "Check", "That is outside 1 to 10.");
        f.frame(typed("42"));
        f.frame(key(Key::Enter));
        f.settle();
        EXPECT_FALSE(f.app.cell_edit);
        EXPECT_FALSE(f.app.message_box);
        EXPECT_EQ(f.value("A1"), Json(42));
        EXPECT_EQ(f.active_cell(), "A2");
        ASSERT_TRUE(f.app.toast) << model::enum_text(style);
        EXPECT_EQ(f.app.toast->text, "That is outside 1 to 10.");
        EXPECT_GT(f.app.toast->posted_ms, 0);
    }
}

TEST(CellEdit, F2EditsTheContentAndAnUnchangedEntryOnlyMoves) {
    AppFixture f;
    f.run("cell.set", Json{{"cell", "A1"}, {"input", "=1+2"}});
    f.frame(key(Key::F2));
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "=1+2");
    EXPECT_EQ(f.app.cell_edit->start_text, std::optional<std::string>("=1+2"));
    EXPECT_EQ(f.app.status_mode, engine::InputMode::Edit);
    // Counted after cell.set, so that a step added by that command is not mistaken for one made by
    // the Enter.
    const std::size_t undo = (*f.app.engine->active_document())->undo.size();
    f.frame(key(Key::Enter));
    f.settle();
    EXPECT_FALSE(f.app.cell_edit);
    EXPECT_EQ((*f.app.engine->active_document())->undo.size(), undo);
    EXPECT_EQ(f.active_cell(), "A2");
}

// Tab goes from B2 to C2 to D2. Enter then goes to row 3 of column B, where the run of Tabs began,
// and not to D3.
TEST(CellEdit, TabTabEnterReturnsToTheStartingColumn) {
    AppFixture f;
    f.select("B2");
    for (const char* v : {"1", "2"}) {
        f.frame(typed(v));
        f.frame(key(Key::Tab));
        f.settle();
    }
    EXPECT_EQ(f.active_cell(), "D2");
    f.frame(typed("3"));
    f.frame(key(Key::Enter));
    f.settle();
    EXPECT_EQ(f.active_cell(), "B3");
    EXPECT_EQ(f.value("C2"), Json(2));
    EXPECT_EQ(f.value("D2"), Json(3));
}

TEST(CellEdit, AnEmptyEntryInAnEmptyCellRunsNoCommandButMoves) {
    AppFixture f;
    f.app.begin_cell_edit(std::string("x"), false);
    // Erases the "x" before the caret, so the edit was begun with text yet holds none when it is
    // entered.
    f.app.cell_edit->erase(false);
    const std::size_t undo = (*f.app.engine->active_document())->undo.size();
    EXPECT_TRUE(f.app.finish_cell_edit(1, 0, false, false));
    EXPECT_EQ((*f.app.engine->active_document())->undo.size(), undo);
    EXPECT_EQ(f.active_cell(), "A2");
}

TEST(CellEdit, EnterInsideASelectionMovesWithinIt) {
    AppFixture f;
    // The entries step (1, 0) from A1 to A2 and then (0, 1) from A2 to B2. Both targets lie inside
    // A1:B3, so neither step has to wrap at an edge.
    f.run("selection.set", Json{{"range", "A1:B3"}, {"active", "A1"}});
    f.app.begin_cell_edit(std::string("5"), false);
    EXPECT_TRUE(f.app.finish_cell_edit(1, 0, false, false));
    EXPECT_EQ(f.value("A1"), Json(5));
    EXPECT_EQ(f.active_cell(), "A2");
    f.app.begin_cell_edit(std::string("6"), false);
    EXPECT_TRUE(f.app.finish_cell_edit(0, 1, false, false));
    EXPECT_EQ(f.active_cell(), "B2");
}

TEST(CellEdit, AnEditOfAnotherSheetGoesBackToItsSheetFirst) {
    AppFixture f;
    engine::Document& doc = **f.app.engine->active_document();
    ASSERT_TRUE(doc.workbook_mut().add_sheet("Sheet2").has_value());
    doc.set_active_sheet(1);
    // The edit notes the active sheet, here 1, when it begins; switching to sheet 0 afterwards
    // neither ends it nor takes it along.
    f.app.begin_cell_edit(std::string("9"), false);
    doc.set_active_sheet(0);
    const bool entered = f.app.finish_cell_edit(0, 0, false, false);
    // The entry needs "sheet.activate"; while that command is not built in
    // this version the edit stays open with its answer, and nothing is
    // written on the wrong sheet.
    auto activated = engine::run_command_text(*f.app.engine, "sheet.activate", Json{{"sheet", 1}});
    // This second activation ran after finish_cell_edit, so it cannot have helped the entry; its
    // result only tells which of the two outcomes to expect.
    if (activated) {
        EXPECT_TRUE(entered);
        EXPECT_EQ(doc.active_sheet(), 1u);
        EXPECT_EQ(f.value("A1"), Json(9));
    } else {
        EXPECT_FALSE(entered);
        ASSERT_TRUE(f.app.cell_edit);
        EXPECT_EQ(f.app.cell_edit->sheet, 1u);
        ASSERT_TRUE(f.app.message_box);
        EXPECT_EQ(f.app.message_box->text, strip_command_prefix(activated.error()));
        EXPECT_EQ(f.value("A1"), Json());
    }
}

TEST(CellEdit, TextOperationsCountCharactersNotBytes) {
    CellEditor e;
    e.insert_text("h\xC3\xA9llo");  // "héllo"
    EXPECT_EQ(e.caret, 5u);
    // The text has five characters in six bytes. From 5 the caret goes back to 2, just after "é",
    // and erase(false) removes the character before it, both bytes at once.
    e.move_caret(-3, false);
    e.erase(false);  // removes "é"
    EXPECT_EQ(e.text, "hllo");
    e.insert_text("\xE2\x82\xAC");  // "€"
    EXPECT_EQ(e.text, "h\xE2\x82\xACllo");
    // Here the caret goes to the end of the text, so erasing forward finds nothing and "h€llo"
    // stays. With the anchor then set to 0, the selection covers all five characters, and the
    // inserted "=" replaces them.
    e.move_caret(1, true);
    e.erase(true);
    EXPECT_EQ(e.text, "h\xE2\x82\xACllo");
    e.anchor = 0;
    e.caret_moved = false;  // the host has taken the caret: the selection counts
    e.insert_text("=");
    EXPECT_EQ(e.text, "=");
    EXPECT_TRUE(e.is_formula());
    // A leading minus alone does not make a formula: "-" and "-5" may be a number being typed,
    // while "-A1" names a cell and counts as one. A lone "=" counts at once.
    e.text = "-";
    EXPECT_FALSE(e.is_formula());
    e.text = "-5";
    EXPECT_FALSE(e.is_formula());  // a negative number being typed
    e.text = "-A1";
    EXPECT_TRUE(e.is_formula());
}

}  // namespace
}  // namespace calvix::ui::test
